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
