# An event scheduler: events are (time, seq, kind, target) tuples kept in a
# sorted list (a binary search finds where insert() puts each one, pop(0)
# takes the next), handlers are functions looked up in a dict by kind, and the
# units they act on are dicts.


def schedule(queue, event):
    lo = 0
    hi = len(queue)
    while lo < hi:
        mid = (lo + hi) // 2
        if queue[mid] < event:
            lo = mid + 1
        else:
            hi = mid
    queue.insert(lo, event)


def on_move(world, now, target):
    unit = world["units"][target]
    unit["x"] = (unit["x"] + unit["speed"]) % 1000
    return [(now + 3, "move", target)]


def on_attack(world, now, target):
    unit = world["units"][target]
    other = world["units"][(target * 7 + now) % len(world["units"])]
    follow = [(now + 5 + target % 4, "attack", target)]
    if other["hp"] > 0:
        other["hp"] -= unit["power"]
        if other["hp"] <= 0:
            world["deaths"] += 1
            follow.append((now + 20, "spawn", other["id"]))
    return follow


def on_spawn(world, now, target):
    unit = world["units"][target]
    unit["hp"] = 30 + target % 20
    world["spawns"] += 1
    return []


def on_tick(world, now, target):
    alive = 0
    for unit in world["units"]:
        if unit["hp"] > 0:
            alive += 1
    world["alive_log"].append(alive)
    return [(now + 50, "tick", 0)]


HANDLERS = {"move": on_move, "attack": on_attack, "spawn": on_spawn, "tick": on_tick}


def main():
    units = []
    for i in range(120):
        units.append({"id": i, "x": i * 8, "hp": 30 + i % 20, "speed": 1 + i % 5, "power": 2 + i % 7})
    world = {"units": units, "deaths": 0, "spawns": 0, "alive_log": []}
    queue = []
    seq = 0
    for i in range(len(units)):
        seq += 1
        schedule(queue, (i % 3, seq, "move", i))
        seq += 1
        schedule(queue, (i % 5, seq, "attack", i))
    seq += 1
    schedule(queue, (0, seq, "tick", 0))
    handled = {}
    now = 0
    while queue and now < 3000:
        now, _, kind, target = queue.pop(0)
        handled[kind] = handled.get(kind, 0) + 1
        handler = HANDLERS[kind]
        for when, next_kind, next_target in handler(world, now, target):
            seq += 1
            schedule(queue, (when, seq, next_kind, next_target))
    positions = sum([unit["x"] for unit in units])
    for kind in sorted(handled):
        print(f"{kind}: {handled[kind]}")
    print(f"deaths {world['deaths']} spawns {world['spawns']} pending {len(queue)}")
    print("positions", positions, "alive", sum(world["alive_log"]), "now", now)


main()
