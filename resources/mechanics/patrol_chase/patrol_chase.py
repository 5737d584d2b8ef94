"""Enemy patrol and chase: a guard walks back and forth, and runs after its target once it sees it."""

SPEED: tune(0.25, 4, step=0.25) = 1.0  # Patrol speed
CHASE_SPEED: tune(0.25, 5, step=0.25) = 1.5  # Chase speed
SIGHT: tune(0, 200, step=10) = 60  # Sight distance
GIVE_UP: tune(0, 200, step=10) = 100  # Give-up distance


def guard(left, right, target="hero"):
    """The component of a guard that walks between two x positions and chases the entity named target."""
    return {"left": left, "right": right, "dir": 1, "target": target, "chasing": False}


def is_chasing(e):
    """Whether the guard is after its target now."""
    return e.guard.chasing


def update():
    for e in world.all("guard"):
        g = e.guard
        t = world.get(g.target)
        if t is None:
            g.chasing = False
        else:
            far = math.sqrt((t.x - e.x) ** 2 + (t.y - e.y) ** 2)
            g.chasing = far <= GIVE_UP if g.chasing else far <= SIGHT
        if g.chasing:
            dx = t.x - e.x
            dy = t.y - e.y
            length = max(math.sqrt(dx * dx + dy * dy), 0.001)
            step = min(CHASE_SPEED, length)
            e.x = e.x + dx / length * step
            e.y = e.y + dy / length * step
            g.dir = 1 if dx >= 0 else -1
        else:
            e.x = e.x + g.dir * SPEED
            if e.x <= g.left:
                e.x = g.left
                g.dir = 1
            elif e.x >= g.right:
                e.x = g.right
                g.dir = -1
