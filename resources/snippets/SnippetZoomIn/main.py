"""Z zooms in, X zooms out: a tween moves the camera's zoom."""

view = None


def start():
    global view
    view = world.spawn(camera=Camera(zoom=1), x=160, y=90)
    for i in range(8):
        world.spawn(shape=Circle(4 + i * 2, stroke=Color(1, 1, 1)), x=160, y=90)


def update():
    keys = input.keyboard
    if keys.z.pressed:
        view.tween("zoom", to=3, duration=0.5, ease="in_out_quad")
    if keys.x.pressed:
        view.tween("zoom", to=1, duration=0.5, ease="in_out_quad")
