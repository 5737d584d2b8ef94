"""A walker on a patch of grass."""


def start():
    world.spawn(shape=Rect(320, 180, fill=Color(0.25, 0.45, 0.3)), x=0, y=0, layer=0)
    world.spawn(name="hero", shape=Rect(14, 14, fill=Color(0.95, 0.85, 0.4)), x=150, y=80, layer=1,
                walker=topdown_move.walker(14))
