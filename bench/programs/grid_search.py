# ticks: tick:30 finish
# Breadth-first search over a grid of walls and floor, from one cell to every
# reachable cell, with a list as the queue: a game's flood fill for reachability,
# distance maps and line-of-movement.

WIDTH = 120
HEIGHT = 80
seed = 2024
grid = []
for y in range(HEIGHT):
    row = []
    for x in range(WIDTH):
        seed = (seed * 1103515245 + 12345) % 2147483648
        border = x == 0 or y == 0 or x == WIDTH - 1 or y == HEIGHT - 1
        row.append(1 if border or (seed // 65536) % 100 < 28 else 0)
    grid.append(row)

reached_total = 0
distance_total = 0
farthest_total = 0
ticks = 0


def search(start_x, start_y):
    distance = []
    for y in range(HEIGHT):
        distance.append([-1] * WIDTH)
    distance[start_y][start_x] = 0
    queue = [(start_x, start_y)]
    head = 0
    while head < len(queue):
        x, y = queue[head]
        head += 1
        d = distance[y][x] + 1
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if grid[ny][nx] == 0 and distance[ny][nx] < 0:
                distance[ny][nx] = d
                queue.append((nx, ny))
    return distance, len(queue)


def tick():
    global reached_total, distance_total, farthest_total, ticks
    ticks += 1
    start_x = 1 + (ticks * 37) % (WIDTH - 2)
    start_y = 1 + (ticks * 23) % (HEIGHT - 2)
    grid[start_y][start_x] = 0
    distance, reached = search(start_x, start_y)
    reached_total += reached
    farthest = 0
    for row in distance:
        for d in row:
            if d > 0:
                distance_total += d
                if d > farthest:
                    farthest = d
    farthest_total += farthest


def finish():
    print("checksum", reached_total, distance_total, farthest_total)
