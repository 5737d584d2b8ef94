"""Platformer movement: run with the arrow keys, jump with the up arrow or the space bar."""

SPEED: tune(0.5, 6, step=0.5) = 2.0  # Run speed
JUMP: tune(1, 12, step=0.5) = 6.0  # Jump strength
GRAVITY: tune(0.05, 1, step=0.05) = 0.35  # Gravity
COYOTE: tune(0, 12) = 5  # Coyote frames
BUFFER: tune(0, 12) = 5  # Jump buffer frames
CUT: tune() = True  # Letting go early makes a lower jump

ledges = []


def runner(size=16):
    """The component of an entity that runs and jumps: world.spawn(..., runner=platformer_move.runner())."""
    return {"vy": 0.0, "ground": 0, "buffer": 0, "size": size}


def add_ledge(x, y, width):
    """Adds a ledge whose top a runner can stand on."""
    ledges.append((x, y, width))


def clear_ledges():
    """Forgets every ledge."""
    global ledges
    ledges = []


def on_ground(e):
    """Whether the runner stands on a ledge, or left one a moment ago."""
    return e.runner.ground > 0


def _land(e):
    r = e.runner
    # Only a falling runner lands, and only on a ledge its feet passed this frame.
    for x, y, width in ledges:
        feet = e.y + r.size
        if r.vy >= 0 and x - r.size < e.x < x + width and y <= feet <= y + r.vy + 1:
            e.y = y - r.size
            r.vy = 0.0
            r.ground = COYOTE + 1


def update():
    keys = input.keyboard
    jump_down = keys.up.down or keys.space.down
    for e in world.all("runner"):
        r = e.runner
        if keys.left.down:
            e.x = e.x - SPEED
        if keys.right.down:
            e.x = e.x + SPEED
        if keys.up.pressed or keys.space.pressed:
            r.buffer = BUFFER + 1
        if r.ground > 0 and r.buffer > 0:
            r.vy = -JUMP
            r.ground = 0
            r.buffer = 0
        if CUT and r.vy < 0 and not jump_down:
            r.vy = r.vy * 0.5
        r.vy += GRAVITY
        e.y = e.y + r.vy
        if r.buffer > 0:
            r.buffer -= 1
        if r.ground > 0:
            r.ground -= 1
        _land(e)
