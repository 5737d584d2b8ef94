# ticks: tick:300 finish
# A game-like workload: a thousand entities that move, bounce off the walls, bump
# into each other through a grid of cells, lose health and come back.

WIDTH = 640.0
HEIGHT = 360.0
CELL = 32.0
seed = 77
entities = []
hits = 0
respawns = 0


def random_unit():
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648.0


def spawn(kind):
    return {
        "x": random_unit() * WIDTH,
        "y": random_unit() * HEIGHT,
        "vx": random_unit() * 4.0 - 2.0,
        "vy": random_unit() * 4.0 - 2.0,
        "hp": 100,
        "kind": kind,
    }


for i in range(1000):
    entities.append(spawn(i % 4))


def move(e):
    x = e["x"] + e["vx"]
    y = e["y"] + e["vy"]
    if x < 0.0 or x > WIDTH:
        e["vx"] = -e["vx"]
        x = min(max(x, 0.0), WIDTH)
    if y < 0.0 or y > HEIGHT:
        e["vy"] = -e["vy"]
        y = min(max(y, 0.0), HEIGHT)
    e["x"] = x
    e["y"] = y


def tick():
    global hits, respawns
    cells = {}
    for i in range(len(entities)):
        e = entities[i]
        move(e)
        cell = (int(e["x"] // CELL), int(e["y"] // CELL))
        if cell in cells:
            cells[cell].append(i)
        else:
            cells[cell] = [i]
    for members in cells.values():
        if len(members) < 2:
            continue
        for a in members:
            ea = entities[a]
            for b in members:
                if a < b:
                    eb = entities[b]
                    dx = ea["x"] - eb["x"]
                    dy = ea["y"] - eb["y"]
                    if dx * dx + dy * dy < 64.0 and ea["kind"] != eb["kind"]:
                        ea["hp"] -= 7
                        eb["hp"] -= 5
                        hits += 1
    for i in range(len(entities)):
        if entities[i]["hp"] <= 0:
            entities[i] = spawn(entities[i]["kind"])
            respawns += 1


def finish():
    total = 0
    for e in entities:
        total += int(e["x"]) + int(e["y"]) + e["hp"]
    print("checksum", total, hits, respawns)
