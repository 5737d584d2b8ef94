"""A camera that eases after the player, so the field scrolls smoothly."""

SPEED = 3
EASE = 0.1

player = None
view = None


def start():
    global player, view
    for row in range(12):
        for column in range(20):
            world.spawn(shape=Circle(2, fill=Color(0.4, 0.4, 0.6)), x=column * 40, y=row * 40)
    player = world.spawn(shape=Rect(12, 12, fill=Color(1.0, 0.8, 0.3), pivot=(0.5, 0.5)), x=160, y=90, layer=2)
    view = world.spawn(camera=Camera(zoom=1.5), x=160, y=90)


def update():
    keys = input.keyboard
    player.x += (keys.right.down - keys.left.down) * SPEED
    player.y += (keys.down.down - keys.up.down) * SPEED
    view.x += (player.x - view.x) * EASE
    view.y += (player.y - view.y) * EASE
