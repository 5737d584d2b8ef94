"""Numbers, operators and tests, the way a game's rules use them."""

TILE = 16
HALF = TILE // 2
SCALE = 1.5e0
MASK = 0xFF & ~0x0F | 0b1010 ^ 0o7
LIMIT = 2 ** 10 - 1
TINY = 2 ** -3

x = y = z = 0
a, b = 3, -4
a += 1; b -= 2
a *= 2
a //= 3
b %= 5
a **= 2
b <<= 1
b >>= 1
a |= 1
a &= 7
a ^= 2
ratio = a / (b or 1)

distance = (a * a + b * b) ** 0.5
inside = 0 <= x < TILE and 0 <= y < TILE
outside = not inside
same = a is b or a is not None
member = 3 in (1, 2, 3) and 4 not in [1, 2]
sign = 1 if a > 0 else -1 if a < 0 else 0
clamped = min(max(a, 0), LIMIT)
total = 1 + 2 * 3 - 4 / 5 % 6 + -7
flags = (a > 1) + (b > 1) * 2
long_sum = a + \
    b + \
    x
wrapped = (
    a
    + b
    - x
)
