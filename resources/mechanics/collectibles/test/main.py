"""A collector sweeps over a row of gems."""


def start():
    for i in range(8):
        world.spawn(shape=Circle(4, fill=Color(0.4, 0.9, 1)), x=40 + i * 32, y=100, item=collectibles.item())
    world.spawn(name="picker", shape=Circle(7, fill=Color(1, 0.7, 0.3)), x=10, y=100,
                collector=collectibles.collector())


def update():
    picker = world.get("picker")
    picker.x = 10 + (time.frame * 2) % 300
