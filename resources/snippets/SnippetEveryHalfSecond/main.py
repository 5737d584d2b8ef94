"""Every fifteen frames (half a second) a dot appears; the oldest goes after ten."""

EVERY = 15
KEEP = 10

dots = []


def start():
    pass


def update():
    if time.frame % EVERY == 0:
        x = 20 + (time.frame // EVERY) % 14 * 20
        dots.append(world.spawn(shape=Circle(6, fill=Color(0.4, 0.9, 1.0)), x=x, y=90))
        if len(dots) > KEEP:
            world.destroy(dots.pop(0))
