# Integer loops: nested counting loops with arithmetic, modulo and bit operations.


def mix(rounds):
    total = 0
    for i in range(rounds):
        n = i
        for j in range(20):
            n = (n * 31 + j) % 1000003
            total += n & 255
            total ^= j << 3
    return total


def collatz(limit):
    longest = 0
    for start in range(1, limit):
        n = start
        steps = 0
        while n != 1:
            if n % 2 == 0:
                n = n // 2
            else:
                n = 3 * n + 1
            steps += 1
        if steps > longest:
            longest = steps
    return longest


print("checksum", mix(150000), collatz(60000))
