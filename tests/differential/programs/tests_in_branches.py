# Tests that decide branches: `and`, `or` and `not` in if, while, conditional
# expressions and comprehension filters, each operand evaluated once, in order,
# and only as far as the test needs; chained comparisons in tests, their middle
# operands evaluated once.

calls = []


def seen(name, value):
    calls.append(name)
    return value


def report(label):
    print(label, calls)
    calls.clear()


values = [0, 1, -1, 0.0, 2.5, float("nan"), "", "a", [], [0], (), (0,), {}, {"k": 1}, None, True, False]

for left in values:
    for right in [0, "b", None, [1]]:
        row = []
        if left and right:
            row.append("and")
        if left or right:
            row.append("or")
        if not left:
            row.append("not")
        if not (left and right):
            row.append("nand")
        if not (left or right):
            row.append("nor")
        if left and not right or not left and right:
            row.append("xor")
        row.append("yes" if not left or right else "no")
        print(repr(left), repr(right), row)

if seen("a", 1) and seen("b", 0) and seen("c", 1):
    print("never")
report("and stops at the first false")
if seen("a", 0) or seen("b", "") or seen("c", [2]):
    print("or reached c")
report("or stops at the first true")
if not (seen("a", 1) and seen("b", 2)) or seen("c", 0):
    print("never")
report("not of and, then or")
print("chosen" if seen("a", None) or not seen("b", 0) else "other")
report("conditional")


def middle(value):
    calls.append(("middle", value))
    return value


for x in [-1, 0, 3, 9, 10, 2.5, float("nan")]:
    inside = []
    if 0 <= x < 10:
        inside.append("range")
    if 0 < middle(x) <= 9:
        inside.append("called once")
    if not (0 <= x <= 3):
        inside.append("outside")
    if 0 <= x < 10 and x != 3 or x == -1:
        inside.append("mixed")
    print(x, inside, calls)
    calls.clear()


def bounded(n, limit):
    steps = 0
    i = 0
    while 0 <= i < n and not i >= limit:
        i += 1
        steps += 1
    while i > 0 and (i % 2 == 0 or i % 3 == 0):
        i -= 1
    return steps, i


print(bounded(10, 7), bounded(3, 99), bounded(0, 5), bounded(12, 12))

words = ["alpha", "", "beta", "gamma", "", "delta"]
print([w for w in words if w and not w.startswith("g")])
print([w for w in words if not w or len(w) > 4])
print([(i, w) for i, w in enumerate(words) if 1 <= i < 5 if w or i == 4])
print({w: len(w) for w in words if w and (w[0] < "c" or w[-1] == "a")})

try_order = []
for a, b in [(1, 2), (2, 1), (1, 1), ("a", "b"), ((1, 2), (1, 3))]:
    if not (a < b):
        try_order.append(("not less", a, b))
    if a < b or a == b:
        try_order.append(("less or equal", a, b))
print(try_order)
