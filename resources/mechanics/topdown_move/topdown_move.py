"""Top-down movement: the arrow keys or W, A, S and D walk in eight directions, as fast on the diagonals."""

SPEED: tune(0.5, 6, step=0.5) = 2.0  # Walk speed
SMOOTH: tune(0, 0.9, step=0.1) = 0.5  # Smoothing
KEEP_ON_SCREEN: tune() = True  # Walkers stay on the screen


def walker(size=16):
    """The component of an entity that walks: world.spawn(..., walker=topdown_move.walker())."""
    return {"vx": 0.0, "vy": 0.0, "size": size}


def direction():
    """The direction the keys point in, as (dx, dy) of length 1, or (0, 0)."""
    keys = input.keyboard
    dx = 0.0
    dy = 0.0
    if keys.left.down or keys.a.down:
        dx -= 1.0
    if keys.right.down or keys.d.down:
        dx += 1.0
    if keys.up.down or keys.w.down:
        dy -= 1.0
    if keys.down.down or keys.s.down:
        dy += 1.0
    # A diagonal is as fast as a straight line.
    if dx != 0 and dy != 0:
        return (dx * 0.7071, dy * 0.7071)
    return (dx, dy)


def update():
    dx, dy = direction()
    for e in world.all("walker"):
        w = e.walker
        w.vx = w.vx * SMOOTH + dx * SPEED * (1 - SMOOTH)
        w.vy = w.vy * SMOOTH + dy * SPEED * (1 - SMOOTH)
        e.x = e.x + w.vx
        e.y = e.y + w.vy
        if KEEP_ON_SCREEN:
            e.x = min(max(e.x, 0), screen.width - w.size)
            e.y = min(max(e.y, 0), screen.height - w.size)
