"""Space hurts the knight; a heart shows each hit point."""


def start():
    world.spawn(name="knight", shape=Rect(20, 20, fill=Color(0.7, 0.75, 0.9)), x=150, y=90, health=health.make(5))


def update():
    knight = world.get("knight")
    if knight is None:
        return
    if input.keyboard.space.pressed:
        health.damage(knight, 1)
    for i in range(knight.health.hp):
        draw.rect(10 + i * 14, 10, 10, 10, fill=Color(0.9, 0.2, 0.3))
