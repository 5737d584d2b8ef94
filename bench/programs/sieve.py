# List indexing: the sieve of Eratosthenes, run several times over one list.


def sieve(flags):
    size = len(flags)
    for i in range(size):
        flags[i] = True
    flags[0] = False
    flags[1] = False
    i = 2
    while i * i < size:
        if flags[i]:
            j = i * i
            while j < size:
                flags[j] = False
                j += i
        i += 1
    count = 0
    last = 0
    for i in range(size):
        if flags[i]:
            count += 1
            last = i
    return count + last


flags = [False] * 200000
total = 0
for rep in range(12):
    total += sieve(flags)
print("checksum", total)
