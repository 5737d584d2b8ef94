"""A ball bouncing inside a box, in plain Tavlo Script."""

WIDTH = 320
HEIGHT = 180
GRAVITY = 0.35


def step(x, y, vx, vy):
    vy += GRAVITY
    x += vx
    y += vy
    if x < 0 or x > WIDTH:
        vx = -vx
    if y > HEIGHT:
        y = HEIGHT
        vy = -vy * 0.8
    return x, y, vx, vy


def simulate(ticks):
    x, y, vx, vy = 10.0, 10.0, 2.5, 0.0
    bounces = 0
    for tick in range(ticks):
        before = vy
        x, y, vx, vy = step(x, y, vx, vy)
        if before > 0 and vy < 0:
            bounces += 1
    return bounces


print(f"bounces in 300 ticks: {simulate(300)}")
