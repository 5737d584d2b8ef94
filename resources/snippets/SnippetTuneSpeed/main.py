"""A square crossing the screen; its speed, size and colour are settings to tune."""

SPEED: tune(1, 8) = 3
SIZE: tune(4, 40, step=2) = 16
WARM: tune() = True

box = None


def start():
    global box
    box = world.spawn(shape=Rect(SIZE, SIZE, fill=Color(1.0, 0.6, 0.2), pivot=(0.5, 0.5)), x=0, y=90)


def update():
    box.x = (box.x + SPEED) % screen.width
    box.scale = SIZE / 16
    box.color = Color(1.0, 0.6, 0.2) if WARM else Color(0.3, 0.6, 1.0)
