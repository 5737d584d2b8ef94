"""A turret shoots at a target block with space; the block blinks when hit."""


def start():
    world.spawn(name="turret", shape=Rect(12, 12, fill=Color(0.6, 0.9, 0.5)), x=30, y=84)
    world.spawn(name="block", shape=Rect(16, 16, fill=Color(0.9, 0.5, 0.4)), x=240, y=82, health=health.make(6))


def update():
    if input.keyboard.space.down:
        projectiles.fire(42, 90, 1, 0, "turret")
