"""Markers are components that are simply True; queries choose by them."""


def start():
    for i in range(6):
        e = world.spawn(shape=Rect(12, 12, fill=Color(1.0, 0.4, 0.4)), x=20 + i * 50, y=40, enemy=True)
        if i % 2 == 1:
            e.frozen = True
            e.color = Color(0.5, 0.7, 1.0)


def update():
    for e in world.all("enemy", without="frozen"):
        e.y = 40 + (time.frame % 90)
    if input.keyboard.space.pressed:
        for e in world.all("enemy"):
            if e.has("frozen"):
                log("frozen enemy at x " + str(e.x))
