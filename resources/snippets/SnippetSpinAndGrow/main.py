"""A square that spins and breathes: rotation and scale change every frame."""


def start():
    world.spawn(name="square", shape=Rect(32, 32, fill=Color(1.0, 0.6, 0.2), pivot=(0.5, 0.5)), x=160, y=90)


def update():
    square = world.get("square")
    square.rotation = square.rotation + 2
    square.scale = 1.5 + math.sin(time.frame / 15) * 0.5
