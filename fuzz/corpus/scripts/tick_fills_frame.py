# Each tick makes more than the fuzzer's small frame budget allows: every maker
# meets a region with room for a header and not for its items.
rows = []

def tick():
    for i in range(1000):
        row = [i] * 100
        rows.append(len(row + row))
        text = 'ab' * 300 + str(row[:50])
        pairs = {k: (k, text) for k in range(40)}
