"""Endless motion without counting frames: animate swings a property around its value."""


def start():
    sign = world.spawn(shape=Rect(60, 20, fill=Color(0.7, 0.5, 0.3), pivot=(0.5, 0.5)), x=100, y=90)
    sign.animate("rotation", by=10, speed=0.5)
    coin = world.spawn(shape=Circle(8, fill=Color(1.0, 0.85, 0.2)), x=220, y=90)
    coin.animate("y", by=6, speed=1)


def update():
    pass
