"""A ball that falls and bounces to rest: the bounce is the tween's easing."""

ball = None


def drop():
    ball.tween("y", start=20, to=150, duration=1.2, ease="out_bounce")


def start():
    global ball
    ball = world.spawn(shape=Circle(10, fill=Color(1.0, 0.5, 0.3)), x=160, y=20)
    drop()


def update():
    if input.keyboard.space.pressed:
        drop()
