# Module globals changed from functions, loops with break and continue.

total = 0
history = []
names = {"one": 1, "two": 2}


def add(n):
    global total
    total = total + n
    history.append(total)


def count_until(limit):
    n = 0
    while True:
        n = n + 1
        if n % 2 == 0:
            continue
        if n > limit:
            break
        add(n)
    return n


for i in range(5):
    add(i)
print(total, history)
print(count_until(9), total)
names["three"] = 3
print(names, names["two"])
grid = []
for row in range(3):
    line = []
    for column in range(4):
        if column == row:
            continue
        line.append(row * 10 + column)
    grid.append(line)
print(grid)
found = None
for value in [3, 8, 12, 5]:
    if value > 10:
        found = value
        break
else:
    found = -1
print(found)
pairs = [(1, "a"), (2, "b")]
for number, letter in pairs:
    print(number, letter, end="; ")
print()
a, b, c = 1, 2, 3
a, b = b, a
print(a, b, c)
print("total", total, "first", history[0], "last", history[-1])
