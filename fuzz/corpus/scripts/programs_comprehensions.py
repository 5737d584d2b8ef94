# Comprehensions of every kind, generator arguments and dict ordering.
xs = [1, 2, 3, 4, 5, 6]
print([x * x for x in xs])
print([x for x in xs if x % 2 == 0])
print([(x, y) for x in range(3) for y in range(x)])
print([c for c in "héllo"])
print({x % 3 for x in xs} == {0, 1, 2})
print(sorted({x % 3 for x in xs}))
print({x: x * 10 for x in xs if x > 3})
print({k: v for k, v in [("b", 1), ("a", 2), ("b", 3)]})
print([[y for y in range(x)] for x in range(4)])
print(list(x + 1 for x in xs))
print(sum(x for x in range(10)))
words = {"one": 1, "two": 2, "three": 3}
print([k for k in words], [words[k] for k in words])
order = {}
order["z"] = 1
order["a"] = 2
order["m"] = 3
order["z"] = 4
print(order, list(order))
del order["a"]
order["a"] = 5
print(order)
