# ticks: step:60 finish
# Dict updates: counters under int keys and under string keys built while running.

seed = 12345
counts = {}
names = {}


def step():
    global seed
    s = seed
    for i in range(20000):
        s = (s * 1103515245 + 12345) % 2147483648
        k = s % 1000
        counts[k] = counts.get(k, 0) + 1
        key = "item" + str(s % 500)
        if key in names:
            names[key] += k
        else:
            names[key] = k
        if i % 64 == 0 and k in counts:
            del counts[k]
    seed = s


def finish():
    total = 0
    for k, v in counts.items():
        total += k * v
    for key, v in names.items():
        total += len(key) * v
    print("checksum", total, len(counts), len(names))
