# Bitwise operators and shifts on ints and bools.

print(6 & 3, 6 | 3, 6 ^ 3, -1 & 255, -256 | 15, -1 ^ 5, 0 & -1, 12 & ~4)
print(True & False, True | False, True ^ True, False ^ False, True & True)
print(True & 3, 2 | True, False ^ 7, True << 3, True >> 0)
print(1 << 0, 1 << 10, 1 << 62, -1 << 63, 3 << 61, 0 << 100, -5 << 2)
print(1024 >> 3, -1024 >> 3, -9 >> 1, 9 >> 1, 8 >> 100, -8 >> 100, -1 >> 63, 9223372036854775807 >> 62)
x = 0
for bit in range(8):
    if bit % 3 == 0:
        x = x | (1 << bit)
print(x, x & 0x0F, x ^ 0xFF, x >> 2, x << 2)
