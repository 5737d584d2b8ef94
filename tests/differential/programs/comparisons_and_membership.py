# Comparisons: numbers by value (ints and floats exactly), strings by code
# points, sequences item by item, sets by inclusion; chained comparisons; is
# against ==; membership in every container.

print(1 == 1.0, True == 1, False == 0.0, 1 != 1.0, 2 < 2.5, -1 > -1.5, 0 <= -0.0, 3 >= 3.0)
print(9007199254740993 == 9007199254740992.0, 9007199254740993 > 9007199254740992.0)
print(9223372036854775807 < 9223372036854775808.0, -9223372036854775807 - 1 == -9223372036854775808.0)
nan = float("nan")
print(nan == nan, nan != nan, nan < 1, nan >= 1, 1 > nan, nan <= nan, float("inf") > 9223372036854775807)
print("a" < "b", "a" < "ab", "b" < "ab", "" < "a", "Z" < "a", "é" > "z", "abc" <= "abc", "abd" >= "abc")
print([1, 2] < [1, 3], [1, 2] < [1, 2, 0], [2] > [1, 9], [] < [0], [1, 2] == [1, 2], [1, [2, 3]] < [1, [2, 4]])
print((1, 2) < (1, 3), (1, 2) <= (1, 2), (1, "b") > (1, "a"), (0.5, 1.5) == (0.5, 1.5), (1, 2) == (1.0, 2.0))
print((1, 2) == (1, 3), (3, 4) != (3, 4), (1, [2]) == (1, [2]), (1, (2, 3)) == (1, (2, 3)), (True, 2) == (1, 2), (2, 1) == (1,))
cells = {(1, 2): "a", (0, (1, 2)): "b"}
print(cells[(1.0, 2)], cells[(False, (True, 2.0))], (1, 2) in {(True, 2.0)}, (2, 1) in cells, (1, 2) in {(1.0, True + 1): 0})
print({1, 2} < {1, 2, 3}, {1, 2} < {1, 2}, {1, 2} <= {1, 2}, {1, 3} > {1}, {1} >= {2}, {1, 2} == {2, 1})
print({1: "a"} == {1: "a"}, {1: "a"} == {1: "b"}, {1: "a", 2: "b"} == {2: "b", 1: "a"}, [1] == (1,))
a = 5
print(1 < a < 10, 1 < a > 10, 1 < a <= 5 < 6, 10 > a >= 5 == 5.0, 0 < a < 3 < 7)
print(1 < 2 < 3 < 4 < 5, 1 < 2 < 2 < 4, "a" < "b" < "c")
x = [1, 2]
y = [1, 2]
z = x
print(x == y, x is y, x is z, x is not y, None is None, a is not None, [] == [], () == ())
print(x != y, not x == y, x == z)
print("b" in "abc", "" in "abc", "ac" in "abc", "é" in "café", "abc" in "abc", "abcd" not in "abc")
print(2 in [1, 2, 3], 2.0 in [1, 2, 3], True in [1, 2], "x" not in ["x"], [1] in [[1], [2]], (1, 2) in [(1, 2)])
print(2 in (1, 2), 3 not in (1, 2), 0.5 in (0.5, 1.5), 1.5 in (0.5, 1.5), 2 in (0.5, 1.5))
print(1 in {1: "a"}, "a" in {1: "a"}, 1.0 in {1: "a"}, 2 in {1, 2}, 3 in {1, 2}, True in {1})
r = range(1, 10, 2)
print(3 in r, 4 in r, 3.0 in r, 3.5 in r, 9 in r, 11 in r, -1 in r, True in r)
r = range(10, 0, -3)
print(10 in r, 7 in r, 1 in r, 0 in r, 8 in r, 4.0 in r, 1e300 in r)
print(5 in range(0), 0 in range(1), -5 in range(-10, 0), -10 in range(-10, 0), 0 in range(-10, 0))
print(range(0, 3) == range(0, 3), range(0) == range(5, 5, 2), range(0, 3, 2) == range(0, 4, 2), range(0, 3) != range(0, 4), range(2) in [range(0, 2)])
