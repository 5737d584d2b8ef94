"""Space stops the lamp's swing with cancel(); the next press starts it again."""

lamp = None
swinging = True


def start():
    global lamp
    lamp = world.spawn(shape=Line(0, 0, 0, 60, stroke=Color(1, 1, 0.6), width=2), x=160, y=20)
    lamp.animate("rotation", by=30, speed=0.5)


def update():
    global swinging
    if input.keyboard.space.pressed:
        if swinging:
            lamp.cancel("rotation")
        else:
            lamp.animate("rotation", by=30, center=0, speed=0.5)
        swinging = not swinging
