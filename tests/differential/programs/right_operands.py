# Arithmetic and comparisons whose left operand is computed first and whose
# right one is a local, a constant or a small int, over values the loop's own
# fast path takes (ints, floats, mixed) and values it leaves to the general
# rules (texts, lists, tuples, bools, NaN, infinities).


def arithmetic(values, right):
    rows = []
    for v in values:
        rows.append([(v * 1) + right, (v * 1) - right, (v * 1) * right, (v * 1) / right])
    return rows


def sequences(values, right, times):
    rows = []
    for v in values:
        rows.append([(v * 1) + right, (v * 1) * times, (v + right) * times])
    return rows


def with_constants(values):
    rows = []
    for v in values:
        rows.append([v * 2 + 1.5, v * 2 - 0.25, (v + 0) * 0.5, (v + 0) / 4.0, (v - 1) * 3, v * 1 / 8.0])
    return rows


def jumps(values):
    counts = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
    for v in values:
        if v * 1 == 4.0:
            counts[0] += 1
        if v * 1 != 4.0:
            counts[1] += 1
        if v * 1 < 4.0:
            counts[2] += 1
        if v * 1 <= 4.0:
            counts[3] += 1
        if v * 1 > 4.0:
            counts[4] += 1
        if v * 1 >= 4.0:
            counts[5] += 1
        if v + 0 == 3:
            counts[6] += 1
        if v + 0 != 3:
            counts[7] += 1
        if v + 0 < 3:
            counts[8] += 1
        if v + 0 <= 3:
            counts[9] += 1
        if v + 0 > -3:
            counts[10] += 1
        if v + 0 >= -3:
            counts[11] += 1
    return counts


def with_globals(values):
    rows = []
    hits = 0
    for v in values:
        rows.append([v * 1 + SHIFT, v * 1 - SHIFT, v * 1 * SCALE, v * 1 / SCALE, v + 0 - LABEL_COUNT])
        if v * 1 > LIMIT:
            hits += 1
        if v * 1 == LIMIT:
            hits += 10
        if v * 1 <= SHIFT:
            hits += 100
    return rows, hits


def other_jumps(texts, pairs):
    found = 0
    for t in texts:
        if t + "" == "b":
            found += 1
        if t + "" != "b":
            found += 10
        if t + "" < "b":
            found += 100
    for p in pairs:
        if p + () < (2, 1):
            found += 1000
        if p + () == (2, 1):
            found += 10000
    return found


SHIFT = 0.5
SCALE = 3
LIMIT = 4.0
LABEL_COUNT = 2
big = 9007199254740993
numbers = [0, 1, -1, 3, 4, 7, 2.5, 4.0, -0.0, 1e308, big, -big, True, False]
for right in [2, -3, 0.5, True, 1e308, float("inf")]:
    print(right, arithmetic(numbers, right))
print(sequences(["ab", ""], "cd", 2), sequences([[1], []], [2, 3], 3), sequences([(1,)], (2,), 0))
print(with_constants([0, 1, -7, 2.5, big, -big, True]))
print(jumps([0, 3, 4, 4.0, 5, -3, -4, 2.75, 3.0, -0.0, True, float("nan"), big, -big]))
print(other_jumps(["a", "b", "c", ""], [(1, 9), (2, 1), (2, 0), (2, 1, 0), ()]))
print(with_globals([0, 1, -7, 2.5, 4, 4.0, 0.5, big, True, float("nan")]))
