"""Crates drop; each landing shakes the screen."""

vy = 0.0


def start():
    world.spawn(shape=Rect(320, 20, fill=Color(0.4, 0.35, 0.3)), x=0, y=160)
    world.spawn(name="crate", shape=Rect(24, 24, fill=Color(0.8, 0.6, 0.3)), x=148, y=0)


def update():
    global vy
    crate = world.get("crate")
    vy += 0.5
    crate.y = crate.y + vy
    if crate.y >= 136:
        crate.y = 0
        vy = 0.0
        screen_shake.shake(1.0)
    if input.keyboard.space.pressed:
        screen_shake.shake(2.0)
