"""Five circles in a row; the middle one is found again by its name."""


def start():
    for i in range(5):
        world.spawn(name="dot" + str(i), shape=Circle(8, fill=Color(0.3, 0.7, 1.0)), x=60 + i * 50, y=90)
    world.get("dot2").scale = 2


def update():
    pass
