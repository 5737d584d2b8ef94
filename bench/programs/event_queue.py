# ticks: tick:50 finish
# A simulation's event queue: (time, priority, sequence, kind) tuples in a
# binary heap kept by hand and ordered by tuple `<`, many events at the same
# time and priority, each handled event scheduling the next ones.

KINDS = ["move", "spawn", "decay", "alarm", "wander"]
EVENTS_PER_TICK = 4000
seed = 5150


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def push(heap, item):
    heap.append(item)
    i = len(heap) - 1
    while i > 0:
        parent = (i - 1) // 2
        if not (item < heap[parent]):
            break
        heap[i] = heap[parent]
        i = parent
    heap[i] = item


def pop(heap):
    top = heap[0]
    last = heap.pop()
    count = len(heap)
    if count > 0:
        i = 0
        while True:
            child = 2 * i + 1
            if child >= count:
                break
            if child + 1 < count and heap[child + 1] < heap[child]:
                child += 1
            if not (heap[child] < last):
                break
            heap[i] = heap[child]
            i = child
        heap[i] = last
    return top


queue = []
sequence = 0
for _ in range(200):
    push(queue, (next_random(50), next_random(3), sequence, KINDS[next_random(len(KINDS))]))
    sequence += 1

handled = 0
checksum = 0
counts = {}


def tick():
    global handled, checksum, sequence
    for _ in range(EVENTS_PER_TICK):
        time, priority, number, kind = pop(queue)
        handled += 1
        counts[kind] = counts.get(kind, 0) + 1
        checksum = (checksum * 31 + time * 7 + priority * 3 + number) % 1000000007
        if kind == "spawn" or len(queue) < 200:
            for _ in range(2):
                push(queue, (time + 1 + next_random(20), next_random(3), sequence, KINDS[next_random(len(KINDS))]))
                sequence += 1
        elif kind != "decay":
            push(queue, (time + next_random(10), next_random(3), sequence, kind))
            sequence += 1


def finish():
    print("checksum", handled, len(queue), checksum, counts["move"], counts["alarm"])
