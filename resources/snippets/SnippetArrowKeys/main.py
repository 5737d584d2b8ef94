"""A ball the arrow keys move, kept inside the screen."""

SPEED = 3


def start():
    world.spawn(name="ball", shape=Circle(6, fill=Color(1.0, 0.4, 0.4)), x=160, y=90)


def update():
    ball = world.get("ball")
    keys = input.keyboard
    ball.x = min(screen.width, max(0, ball.x + (keys.right.down - keys.left.down) * SPEED))
    ball.y = min(screen.height, max(0, ball.y + (keys.down.down - keys.up.down) * SPEED))
