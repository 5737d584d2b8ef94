"""Forty stars at random places; the seed makes every run look the same."""


def start():
    random.seed(7)
    for i in range(40):
        size = random.uniform(1, 3)
        world.spawn(shape=Circle(size, fill=Color(1, 1, 0.8)),
                    x=random.randint(0, screen.width), y=random.randint(0, screen.height))


def update():
    pass
