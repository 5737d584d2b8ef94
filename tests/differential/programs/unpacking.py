# Unpacking into several targets, with and without a star.
a, b = 1, 2
print(a, b)
a, b = b, a
print(a, b)
a, b = [3, 4]
print(a, b)
x, y = (1.5, 0.1)
print(x, y)
c, d = "éz"
print(c, d)
k, j = {"k": 1, "j": 2}
print(k, j)
p, q, r = range(3)
print(p, q, r)
first, *rest = "xyz"
print(first, rest)
*init, last = range(3)
print(init, last)
head, *middle, tail = [1, 2, 3, 4]
print(head, middle, tail)
head, *middle, tail = (1, 2)
print(head, middle, tail)
for n, (i, ch) in enumerate([(0, "a"), (1, "b")]):
    print(n, i, ch)
for key, value in [("a", 1), ("b", 2)]:
    print(key, value)


# The same into a function's locals: a name twice (the last store wins), a
# local holding the sequence itself, an item target among the names, nested
# pairs, a list and a text.
def unpack_locals(pairs, row):
    a, a = pairs[0]
    print(a)
    row, b, c = row
    print(row, b, c)
    box = [0, 0]
    box[0], d = pairs[1]
    print(box, d)
    total = 0.0
    for ((x1, y1), m1), ((x2, y2), m2) in [(((1.0, 2.0), 3), ((4.0, 5.0), 6))]:
        total += (x1 - x2) * (y1 - y2) * m1 * m2
    print(total)
    e, f, g = [7, 8, 9]
    s, t = "hi"
    print(e, f, g, s, t)


unpack_locals([(1, 2), (3, 4)], (5, 6, 7))
