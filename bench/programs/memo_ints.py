# ticks: tick:40 finish
# Integer loops with a dict memo: the lengths of Collatz chains, each chain
# walked until it meets a start already known, as a game caches path costs or
# score tables between ticks.

MEMO_LIMIT = 200000
memo = {1: 1}
next_start = 2
total_length = 0
longest = 0
longest_start = 1


def chain_length(n):
    steps = 0
    walked = []
    while n not in memo:
        walked.append(n)
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        steps += 1
    length = memo[n]
    k = len(walked) - 1
    while k >= 0:
        length += 1
        value = walked[k]
        if value < MEMO_LIMIT:
            memo[value] = length
        k -= 1
    return length


def tick():
    global next_start, total_length, longest, longest_start
    for n in range(next_start, next_start + 2500):
        length = chain_length(n)
        total_length += length
        if length > longest:
            longest = length
            longest_start = n
    next_start += 2500


def finish():
    print("checksum", total_length, longest, longest_start, len(memo))
