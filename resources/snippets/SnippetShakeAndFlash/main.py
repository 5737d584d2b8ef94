"""Space shakes the view, enter flashes it: the two camera effects for a hit."""

view = None


def start():
    global view
    view = world.spawn(camera=Camera(), x=160, y=90)
    world.spawn(shape=Rect(60, 60, fill=Color(0.8, 0.3, 0.3), pivot=(0.5, 0.5)), x=160, y=90)
    world.spawn(text=Text("space: shake   enter: flash"), x=8, y=8)


def update():
    keys = input.keyboard
    if keys.space.pressed:
        view.camera.shake(4, duration=12)
    if keys.enter.pressed:
        view.camera.flash(Color(1, 1, 1), duration=6)
