# ticks: step:60 finish
# Comprehensions with the builtins that go with them.

total = 0


def step():
    global total
    for round in range(8):
        data = [(i * 37 + round) % 1001 for i in range(2000)]
        squares = [x * x for x in data if x % 3 != 0]
        table = {x: x % 7 for x in data}
        unique = {x % 97 for x in data}
        pairs = [a + b for a, b in zip(data, squares)]
        ranked = [i * x for i, x in enumerate(data) if x > 500]
        total += sum(squares) % 1000003 + len(table) + len(unique)
        total += max(pairs) + min(data) + len(ranked) + sum(ranked) % 997
        if any([x > 999 for x in data]):
            total += 1
        if all([x >= 0 for x in data]):
            total += 2
        total += abs(min(pairs) - max(data))


def finish():
    print("checksum", total)
