"""Of the dots within 50 pixels of the pointer, the nearest grows."""

RADIUS = 50


def start():
    random.seed(11)
    for i in range(30):
        world.spawn(shape=Circle(4, fill=Color(0.6, 0.8, 1.0)), dot=True,
                    x=random.randint(10, screen.width - 10), y=random.randint(10, screen.height - 10))


def update():
    for dot in world.all("dot"):
        dot.scale = 1
    pos = input.mouse.pos
    near = world.near(pos.x, pos.y, RADIUS, "dot")
    if len(near) > 0:
        near[0].scale = 2.5
