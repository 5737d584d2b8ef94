# Path finding on a tile map drawn as strings: breadth-first search with a list
# used as a queue (pop(0)), visited cells and parents in dicts keyed by (x, y)
# tuples, neighbours from a list of direction tuples, the path rebuilt with
# insert(0, ...), and a greedy best-first search that keeps its open list sorted.

DIRECTIONS = [(1, 0), (-1, 0), (0, 1), (0, -1)]


def make_map(width, height, seed):
    rows = []
    for y in range(height):
        row = ""
        for x in range(width):
            seed = (seed * 1664525 + 1013904223) % 4294967296
            if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                row += "#"
            elif (seed >> 16) % 100 < 22 and not (x % 8 == 1 or y % 6 == 1):
                row += "#"
            else:
                row += "."
        rows.append(row)
    return rows


def walkable(grid, x, y):
    return 0 <= y < len(grid) and 0 <= x < len(grid[y]) and grid[y][x] != "#"


def breadth_first(grid, start, goal):
    queue = [start]
    came_from = {start: None}
    while len(queue) > 0:
        current = queue.pop(0)
        if current == goal:
            break
        x, y = current
        for dx, dy in DIRECTIONS:
            nxt = (x + dx, y + dy)
            if nxt not in came_from and walkable(grid, nxt[0], nxt[1]):
                came_from[nxt] = current
                queue.append(nxt)
    if goal not in came_from:
        return [], len(came_from)
    path = []
    step = goal
    while step is not None:
        path.insert(0, step)
        step = came_from[step]
    return path, len(came_from)


def distance(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


def best_first(grid, start, goal):
    open_list = [(distance(start, goal), 0, start)]
    seen = {start: True}
    order = 0
    expanded = 0
    while open_list:
        score, _, current = open_list.pop(0)
        expanded += 1
        if current == goal:
            return expanded
        for dx, dy in DIRECTIONS:
            nx = current[0] + dx
            ny = current[1] + dy
            if walkable(grid, nx, ny) and (nx, ny) not in seen:
                seen[(nx, ny)] = True
                order += 1
                entry = (distance((nx, ny), goal), order, (nx, ny))
                k = len(open_list)
                while k > 0 and open_list[k - 1][0] > entry[0]:
                    k -= 1
                open_list.insert(k, entry)
    return -expanded


def main():
    grid = make_map(60, 40, 7)
    open_cells = []
    for y, row in enumerate(grid):
        for x, cell in enumerate(row):
            if cell == ".":
                open_cells.append((x, y))
    total_length = 0
    total_seen = 0
    total_expanded = 0
    unreachable = 0
    for trip in range(120):
        start = open_cells[(trip * 97) % len(open_cells)]
        goal = open_cells[(trip * 389 + 11) % len(open_cells)]
        path, seen = breadth_first(grid, start, goal)
        if not path:
            unreachable += 1
        total_length += len(path)
        total_seen += seen
        total_expanded += best_first(grid, start, goal)
    print(grid[1][:30])
    print(f"open {len(open_cells)} trips 120 unreachable {unreachable}")
    print(f"length {total_length} seen {total_seen} expanded {total_expanded}")


main()
