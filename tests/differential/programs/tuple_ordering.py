# Tuples and lists ordered item by item: equal leading ints, floats and strs,
# the first differing item deciding, NaNs, ints beside floats and bools, nested
# tuples, and tuple keys in sorting, min and max; == and != of tuples of ints
# in a test and as a value, ints that differ before a non-int item.

pairs = [
    ((1, 2, 3), (1, 2, 4)),
    ((1, 2, 3), (1, 2)),
    ((5,), (5,)),
    ((), (0,)),
    ((-9223372036854775807 - 1, 1), (9223372036854775807, 0)),
    ((7, -1), (7, -2)),
    (("ab", "c"), ("ab", "d")),
    (("ab", 1), ("abc", 0)),
    (("", "z"), ("", "z")),
    (("été", 1), ("zed", 1)),
    ((1, 2.5), (1.0, 2)),
    ((True, "a"), (1, "b")),
    ((0.0, "x"), (-0.0, "w")),
    (((1, "a"), 2), ((1, "b"), 0)),
    (((1, "a"), 2), ((1, "a"), 3)),
    (([1, 2], 3), ([1, 2], 4)),
    ((1, "same"), (1, "same")),
    ((1.5, 2.5), (1.5, 2.25)),
    ((0.5, 3), (0.25, 9)),
    ((float("nan"), 1), (float("nan"), 2)),
    ((2.0, float("nan")), (1.0, 0)),
    ([4, 1, 7], [4, 1, 8]),
    ([4, 1.5], [4, 1.5, 0]),
    ([], [0]),
    ([2.5, "b"], [2.5, "a"]),
    ([1, 2.0], [1, 2]),
]
for a, b in pairs:
    print(a < b, a <= b, a > b, a >= b, a == b, a != b)

word = "shared"
print((3, word) < (3, word), (3, word) <= (3, word))

events = [(3, 1, "c"), (1, 2, "b"), (3, 0, "a"), (1, 2, "a"), (2, 9, "z"), (3, 1, "b")]
print(sorted(events))
print(sorted(events, reverse=True))
print(sorted(events, key=lambda e: (e[2], -e[0])))
print(sorted(events, key=lambda e: (e[1], e[2]), reverse=True))
print(min(events), max(events))
records = [{"team": "red", "score": 5, "name": "b"}, {"team": "blue", "score": 5, "name": "a"},
           {"team": "red", "score": 7, "name": "a"}, {"team": "blue", "score": 2, "name": "c"}]
print([r["name"] + r["team"] for r in sorted(records, key=lambda r: (r["team"], -r["score"], r["name"]))])

cells = [(3, 4), (3, 5), (4, 3), (3, 4, 0), (3,), (), (3.0, 4), (True, 4), (3, 4.0), (3, "4"), (2, "x"), (3, [4])]
goal = (3, 4)
nan_cell = (float("nan"), 1)
for cell in cells + [goal, nan_cell]:
    same = cell == goal
    other = cell != goal
    if cell == goal:
        kind = "hit"
    elif cell != (2, float("nan")):
        kind = "miss"
    else:
        kind = "odd"
    print(cell, same, other, kind, cell == cell, nan_cell == nan_cell, (2, float("nan")) == (3, float("nan")))
