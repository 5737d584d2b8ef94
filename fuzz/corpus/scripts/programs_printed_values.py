# The printed text of every kind of value.

print(None, True, False)
print(0, -7, 2 ** 62, -(2 ** 62) * 2)
print(0.1 + 0.2, 1.0, -0.0, 1e16, 1e-05, 0.0001, 123456789.0, 1e22 / 3, 2.5e-300)
print(1 / 3, 7 / 2, 7 // 2, -7 // 2, 7 % -2, -7 % 2, 7.5 // 2, 2 ** -1)
print("text", "")
print(["a", "it's", 'say "hi"', "both ' and \""])
print([1, [2, [3, []]]], [], [None, True, 1.5])
print((5,), (), (1, 2), (1.5, 2.0), (0.1, 0.2), (1, 2, 3))
print({}, {"a": 1, "b": [2, 3]}, {1: "x", 2: {"y": None}})
print({1, 2, 3}, {"x"})
print(repr("quoted"), str(12), repr(1.25), str([1, "a"]))
print(len("héllo"), len([1, 2, 3]), len({"a": 1}), len(range(10, 0, -3)), len((1.5, 2.0)))
print(abs(-4), abs(2.5), bool([]), bool([0]), bool(""), bool("x"))
items = [1, 2]
items.append(items)
print(items)
table = {}
table["me"] = table
print(table)
print(1, 2, 3, sep=", ", end=".\n")
print("no line feed", end="")
print(" - continued")
print("a", "b", sep="")
print(1, 2, sep=None)
