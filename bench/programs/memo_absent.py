# ticks: tick:40 finish
# A memo of a million neighbouring int keys (the cells of a 1000 x 1000 world a
# search has settled, a few skipped), then asked mostly about keys it lacks: the
# `in` test and `.get` a cache or a visited set meets on every step of a search.

SIZE = 1000000
PROBES_PER_TICK = 50000
seed = 4321
memo = {}
for cell in range(SIZE):
    if cell % 11 != 5:
        memo[cell] = cell % 97

hits = 0
value_total = 0
misses = 0


def tick():
    global seed, hits, value_total, misses
    for _ in range(PROBES_PER_TICK):
        seed = (seed * 1103515245 + 12345) % 2147483648
        key = seed % (4 * SIZE) - SIZE
        if key in memo:
            hits += 1
            value_total += memo[key]
        else:
            misses += 1
        found = memo.get(key + 1)
        if found is not None:
            value_total += found


def finish():
    print("checksum", len(memo), hits, misses, value_total)
