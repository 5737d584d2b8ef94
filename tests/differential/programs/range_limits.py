# Ranges that reach the 64-bit limits, walked every way a program can walk one:
# each way must give the same values, even where step * k is past 64 bits while
# start + step * k is not.

BIG = 9223372036854775807
SMALL = -BIG - 1
QUARTER = 4611686018427387904  # 2 ** 62

cases = [
    # steps of 2 ** 62, up and down
    (SMALL, QUARTER + 1, QUARTER),
    (SMALL + 1, BIG, QUARTER),
    (BIG, SMALL, -QUARTER),
    (QUARTER + QUARTER // 2, SMALL, -QUARTER),
    # steps of 2 ** 63 - 1 and -2 ** 63
    (SMALL, BIG, BIG),
    (-1, BIG, BIG),
    (BIG, SMALL, -BIG),
    (1, SMALL, SMALL),
    (BIG, -1, SMALL),
    # a few values at each limit
    (BIG - 2, BIG),
    (SMALL, SMALL + 3),
    (BIG, BIG - 3, -1),
    (SMALL + 2, SMALL, -1),
    (BIG - 10, BIG, 3),
    (SMALL + 10, SMALL, -3),
    # a single value at each limit
    (BIG - 1, BIG),
    (BIG, BIG - 1, -1),
    (SMALL, SMALL + 1),
    (SMALL, SMALL + 1, BIG),
    (BIG, 0, SMALL),
    # empty
    (BIG, BIG),
    (SMALL, SMALL, -1),
    (BIG, SMALL),
    (SMALL, BIG, -1),
    (BIG, SMALL, QUARTER),
]


def walked(r):
    looped = []
    for v in r:
        looped.append(v)
    stepped = []
    it = iter(r)
    v = next(it, None)
    while v is not None:
        stepped.append(v)
        v = next(it, None)
    return looped, [v for v in r], stepped, list(r), [v for v, _ in zip(r, r)], [v for _, v in enumerate(r)]


for bounds in cases:
    r = range(*bounds)
    values = list(r)
    ways = walked(r)
    count = len(r)
    print(values, count, [w == values for w in ways], next(iter(r), "none"))
    print([r[k] for k in range(count)] == values, [r[-k] for k in range(1, count + 1)] == values[::-1])
    print(all(v in r for v in values), [v + 1 in r for v in values if v < BIG], [v - 1 in r for v in values if v > SMALL])
    print(bounds[0] in r, bounds[1] in r, SMALL in r, BIG in r, float(SMALL) in r, -1 in r, 0 in r)

# Ranges longer than an int can count still index from both ends.
whole = range(SMALL, BIG)
print(whole[0], whole[-1], whole[BIG - 1], whole[SMALL], BIG - 1 in whole, BIG in whole, SMALL in whole)
whole = range(BIG, SMALL, -1)
print(whole[0], whole[-1], whole[BIG], SMALL + 1 in whole, SMALL in whole, next(iter(whole)))

# The loop and comprehension heads that make their range in place.
print([v for v in range(-2 ** 62 * 2, 2 ** 62 + 1, 2 ** 62)])
print([v for v in range(BIG, SMALL, -QUARTER)], [v for v in range(1, SMALL, SMALL)])
total = 0
for v in range(SMALL, BIG, QUARTER):
    total += v // QUARTER
print(total)
for v in range(BIG, SMALL, -BIG):
    print(v, end=" ")
print()
print(sum(range(BIG, SMALL, -BIG)), sum(range(-1, BIG, BIG)), max(range(SMALL, BIG, BIG)), min(range(BIG, SMALL, -QUARTER)))
print(sorted(range(SMALL, BIG, QUARTER), reverse=True), tuple(range(BIG, -1, SMALL)), list(reversed(range(SMALL, BIG, BIG))))
