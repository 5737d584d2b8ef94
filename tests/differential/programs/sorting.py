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
