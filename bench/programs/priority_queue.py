# ticks: tick:40 finish
# Shortest paths over a weighted grid with a binary heap of (cost, cell) tuples,
# pushed and popped by hand: the open list of a game's path finder.

WIDTH = 48
HEIGHT = 48
seed = 99
weights = []
for _ in range(WIDTH * HEIGHT):
    seed = (seed * 1103515245 + 12345) % 2147483648
    weights.append(1 + seed % 9)

total_cost = 0
total_pops = 0
ticks = 0


def push(heap, item):
    heap.append(item)
    i = len(heap) - 1
    while i > 0:
        parent = (i - 1) // 2
        if heap[parent] <= item:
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
            if last <= heap[child]:
                break
            heap[i] = heap[child]
            i = child
        heap[i] = last
    return top


def shortest_paths(source):
    global total_pops
    best = [1000000000] * (WIDTH * HEIGHT)
    best[source] = 0
    heap = [(0, source)]
    while heap:
        cost, cell = pop(heap)
        total_pops += 1
        if cost > best[cell]:
            continue
        x = cell % WIDTH
        y = cell // WIDTH
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx = x + dx
            ny = y + dy
            if 0 <= nx < WIDTH and 0 <= ny < HEIGHT:
                other = ny * WIDTH + nx
                next_cost = cost + weights[other]
                if next_cost < best[other]:
                    best[other] = next_cost
                    push(heap, (next_cost, other))
    return best


def tick():
    global total_cost, ticks
    best = shortest_paths((ticks * 379) % (WIDTH * HEIGHT))
    ticks += 1
    for cost in best:
        total_cost += cost


def finish():
    print("checksum", total_cost, total_pops)
