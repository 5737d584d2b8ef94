"""Collectibles: items that a collector picks up by touching them, each worth points on the score."""

RADIUS: tune(2, 32) = 10  # Pickup distance
POINTS: tune(1, 100) = 1  # Points for an item
BOB: tune() = True  # Items bob up and down


def item(points=0):
    """The component of an item; 0 points means the POINTS setting."""
    return {"points": points, "home": -1.0}


def collector():
    """The component of an entity that picks items up; it counts what it took."""
    return {"taken": 0}


def left():
    """How many items are still there."""
    return len(world.all("item"))


def update():
    collectors = world.all("collector")
    for it in world.all("item"):
        if BOB:
            if it.item.home < 0:
                it.item.home = it.y
            it.y = it.item.home + math.sin(time.frame / 8 + it.x / 20) * 2
        for c in collectors:
            if abs(it.x - c.x) <= RADIUS and abs(it.y - c.y) <= RADIUS:
                c.collector.taken += 1
                best_score.add(it.item.points if it.item.points > 0 else POINTS)
                world.destroy(it)
                # One collector takes it; the others must not touch it again.
                break
