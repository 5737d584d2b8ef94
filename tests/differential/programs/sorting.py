# Sorting: stable, by key and in reverse, over ints, floats, strings and tuples.

print(sorted([3, 1, 2]), sorted([3, 1, 2], reverse=True), sorted([]), sorted([5]))
print(sorted([2, 1.5, True, -1, 0.0, -0.5]), sorted([2, 1.5, True, -1, 0.0], reverse=True))
print(sorted(["pear", "Apple", "apple", "fig", "é", "banana"]))
print(sorted([(1, "b"), (1, "a"), (0, "z"), (1,), (0, "z", 1)]))
words = ["bb", "a", "cc", "d", "eee", "ff"]
print(sorted(words, key=len), sorted(words, key=len, reverse=True))
pairs = [(1, "b"), (0, "x"), (1, "a"), (0, "y"), (2, "c")]
print(sorted(pairs, key=lambda p: p[0]))
print(sorted(pairs, key=lambda p: p[0], reverse=True))
print(sorted(pairs, key=lambda p: -p[0]))
big = [(i * 7919) % 1000 for i in range(1000)]
ordered = sorted(big)
print(ordered[:5], ordered[-5:], len(ordered), all(ordered[i] <= ordered[i + 1] for i in range(999)))
stable = sorted([(v % 10, i) for i, v in enumerate(big)], key=lambda t: t[0])
print(all(stable[i][1] < stable[i + 1][1] for i in range(999) if stable[i][0] == stable[i + 1][0]))
print(sorted("banana"), sorted({3: "c", 1: "a", 2: "b"}), sorted({5, 1, 3}), sorted(range(5, 0, -1)))
print(sorted([[2, 1], [1, 2], [1, 1, 1], []]), sorted([0.5, -0.25, 1e-9, -1e9]))
print(sorted([{1, 2}, {1}, set()]), sorted([{1, 2}, {1}], reverse=True), [{1}] < [{1, 2}], [{1}] <= [{2}], ({1}, 2) > ({1}, 1))
# Keys that are tuples of ints and strs column by column, and keys that break
# the pattern (a float or a bool among ints, another length) beside them.
people = [("red" if i % 3 else "blue", (i * 37) % 11 - 5, "n" + str(i % 4), i) for i in range(40)]
print([p[3] for p in sorted(people, key=lambda p: (p[0], -p[1], p[2]))])
print([p[3] for p in sorted(people, key=lambda p: (p[0], -p[1], p[2]), reverse=True)])
print([p[3] for p in sorted(people, key=lambda p: (p[1], p[2]))], sorted(people)[:3], sorted(people, reverse=True)[:3])
print(sorted([("a", 2), ("a", 1.5), ("b", 0)]), sorted([(1, True), (1, 0), (0, 5)]), sorted([("x",), ("x", 1), ()]))
print(sorted([("bc", 1), ("b" + str(len("ab")), 0), ("b", 9), ("".join(["b", "c"]), 2)], key=lambda t: (t[0],)))
print(sorted([(2 ** 62, "a"), (-(2 ** 62), "b"), (0, "c"), (0, "")], reverse=True), sorted([("a", 1), [1]], key=len))
