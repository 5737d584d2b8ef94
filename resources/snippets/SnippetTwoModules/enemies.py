"""Three enemies that pace left and right; main.py calls start() and update()."""

PACE = 40


def start():
    for i in range(3):
        world.spawn(shape=Triangle(0, -8, 8, 8, -8, 8, fill=Color(1.0, 0.3, 0.3)),
                    x=80 + i * 80, y=90, enemy={"home": 80 + i * 80, "step": 1 + i})


def update():
    for e in world.all("enemy"):
        e.x += e.enemy.step
        if abs(e.x - e.enemy.home) > PACE:
            e.enemy.step = -e.enemy.step
