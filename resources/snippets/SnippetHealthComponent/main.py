"""Your own component: a dict under a name. Space hurts everyone who has health."""


def start():
    for i in range(4):
        world.spawn(shape=Circle(10, fill=Color(0.4, 1.0, 0.4)), x=50 + i * 70, y=90, health={"hp": i + 1})
    world.spawn(shape=Circle(10, fill=Color(0.6, 0.6, 0.6)), x=160, y=140)


def update():
    if input.keyboard.space.pressed:
        for e in world.all("health"):
            e.health.hp -= 1
            if e.health.hp <= 0:
                world.destroy(e)
    for e in world.all("health"):
        e.scale = 0.5 + e.health.hp * 0.25
