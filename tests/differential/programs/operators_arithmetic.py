# Arithmetic on ints, floats and bools: floor division and modulo round toward
# negative infinity, true division always gives a float, powers stay exact in
# 64 bits, and ints mix with floats exactly.

print(7 // 2, 7 // -2, -7 // 2, -7 // -2, 7 % 2, 7 % -2, -7 % 2, -7 % -2)
print(-9223372036854775807 - 1, (-9223372036854775807 - 1) % -1, 9223372036854775807 // -1)
print(7.5 // 2, -7.5 // 2, 7.5 % 2, -7.5 % 2, 7.5 % -2.0, -4.0 % 2.0, 4.0 % -2.0, 0.0 % -1.0)
print(1 // 0.1, 1 % 0.1, -1 // 0.1, -1 % 0.1, 5 // 0.5, 0.3 // 0.1, 0.3 % 0.1)
print(5.0 % float("inf"), -5.0 % float("inf"), 5.0 // float("inf"), -5.0 // float("inf"))
for a, b in [(7, 3), (-7, 3), (7.25, -0.5), (-1.0, 0.3), (1e10, 7.0)]:
    q = a // b
    r = a % b
    print(q, r, q * b + r == a or abs(q * b + r - a) < 1e-9)
print(1 / 2, 7 / -2, 6 / 3, 1 / 3, -0.0 / 1, 9007199254740993 / 1, True / 2)
print(82027117748986981 / -26688, 2 / -9007199254740993, 9007199254740993 * (-7 / 9007199254740993), 0 / -5)
print(2 ** 10, 2 ** 62, (-2) ** 63, 2 ** -1, 2 ** -2, (-2) ** -1, 0 ** 0, 5 ** 0, 3 ** True)
print(2.0 ** 0.5, 4 ** 0.5, 10 ** -2, 2 ** 0.0, (-8) ** 2, 1.5 ** 2)
print(0.0 ** -float("inf"), 0 ** float("inf"), 1 ** float("nan"), float("inf") ** -1, 0.5 ** float("inf"))
print(9223372036854775807 - 1, -9223372036854775807 - 1 + 1, 4294967296 * -2147483648)
print(True + True, True - False, True * 7, -True, +True, -False, +False, ~5, ~-1, ~0)
print(-(-9223372036854775807), -0.0, +(-0.0), -(1.5), +2.5)
print(1 + 0.5, 2 * 0.25, 3 - 0.5, 10 / 4, 10 // 4.0, 2 ** 0.5 * 2 ** 0.5 == 2)
print(0.1 + 0.2, 1e16 + 1, 1e308 * 10, -1e308 * 10, 1e-320 / 10)
