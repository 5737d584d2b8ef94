"""A runner on three ledges."""

LEDGES = [(0, 160, 320), (90, 124, 70), (190, 92, 70)]


def start():
    for x, y, width in LEDGES:
        platformer_move.add_ledge(x, y, width)
        world.spawn(shape=Rect(width, 6, fill=Color(0.35, 0.6, 0.3)), x=x, y=y)
    world.spawn(name="hero", shape=Rect(16, 16, fill=Color(1, 0.55, 0.3)), x=20, y=140,
                runner=platformer_move.runner(16))


def update():
    hero = world.get("hero")
    if hero.y > screen.height:
        hero.x = 20
        hero.y = 140
