# A game's tick hook that reshapes every kind of global container for a thousand
# ticks: lists rebuilt, popped, trimmed by slices, cleared and refilled; dicts
# overwritten under keys built while the tick runs (strings and tuples); sets
# filled, popped and drained; closures stored into globals and into containers.
# Every shape repeats with a period that divides 990, so the state after tick 1000
# holds as many objects as after tick 10: anything more is something a tick
# replaced and the heap did not free.
entities = []
by_name = {}
cells = {}
tags = set()
visited = set()
pending = set()
history = []
handlers = {}
on_hit = None
ticks = 0


def make_entity(i, t):
    return {"id": i, "name": "e" + str(i), "pos": [float(i), float(t % 5)], "vel": (1.0, -0.5)}


def make_handler(kind, scale):
    def handle(e):
        return kind + ":" + str(e["id"] * scale)
    return handle


def tick():
    global entities, on_hit, ticks
    ticks += 1
    t = ticks

    entities.append(make_entity(t % 10, t))
    if len(entities) > 5:
        gone = entities.pop(0)
        by_name.pop(gone["name"], None)
    if t % 5 == 0:
        entities.remove(entities[len(entities) // 2])
    if t % 10 == 0:
        entities.clear()
        by_name.clear()
        entities.extend([make_entity(i, t) for i in range(3)])
    if t % 30 == 0:
        entities = [make_entity(i, t) for i in range(3)]

    for e in entities:
        e["pos"][0] += e["vel"][0]
        e["pos"][1] += e["vel"][1]
        by_name[e["name"]] = e
        cells[(int(e["pos"][0]) // 4, int(e["pos"][1]) // 4)] = [e["id"], str(t)]
        visited.add((e["id"] % 4, "v" + str(t % 3)))
    by_name.setdefault("boss", {"id": -1, "name": "boss" + str(t % 2)})["hp"] = t % 9
    if t % 3 == 0:
        del by_name["boss"]
    by_name.update({"e" + str(t % 10): make_entity(t % 10, t)})

    tags.add("t" + str(t % 3))
    tags.discard("t" + str((t + 1) % 3))
    if "t0" in tags and t % 5 == 0:
        tags.remove("t0")
    tags.update(["u" + str(t % 2), "w"])
    pending.add("p" + str(t))
    popped = pending.pop()
    if t % 10 == 0:
        cells.clear()
        visited.clear()
        tags.clear()

    history.append([t, str(t)])
    history[0:1] = [[t, "first"], [t, popped]]
    if len(history) > 6:
        history[:] = history[-4:]
    history[-1:] = [[-t] for _ in history[::2]]
    del history[1:2]
    if t % 10 == 0:
        history.clear()

    on_hit = make_handler("hit" + str(t % 3), t % 5)
    handlers["k" + str(t % 6)] = make_handler("h", t)
    handlers[(t % 3, "pair")] = lambda e, t=t: e["id"] + t
    if t % 9 == 0:
        handlers.popitem()

    if t % 100 == 99:
        first = entities[-1]
        print(t, len(entities), sorted(by_name), len(cells), sorted(tags), len(visited), history,
              on_hit(first), handlers.get("k" + str(t % 6), on_hit)(first), handlers[(t % 3, "pair")](first))
