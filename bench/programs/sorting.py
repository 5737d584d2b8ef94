# ticks: step:40 finish
# Sorting: numbers, texts, and records by a key function, both directions.

seed = 2024
total = 0


def next_random():
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed


def weigh(values, pick):
    # Position-weighted sum, so that any difference in order changes it.
    result = 0
    for i in range(len(values)):
        result = (result + (i + 1) * pick(values[i])) % 1000000007
    return result


def step():
    global total
    numbers = [next_random() % 100000 for _ in range(5000)]
    numbers = sorted(numbers)
    total += weigh(numbers, lambda v: v)
    words = ["w" + str(n % 9973) for n in numbers[::3]]
    words = sorted(words, reverse=True)
    total += weigh(words, lambda w: len(w) + ord(w[1]))
    records = [(next_random() % 1000, i) for i in range(3000)]
    records = sorted(records, key=lambda r: r[0])
    total += weigh(records, lambda r: r[1])
    by_id = sorted(records, key=lambda r: r[1] * 7 % 3001, reverse=True)
    total += weigh(by_id, lambda r: r[0])


def finish():
    print("checksum", total)
