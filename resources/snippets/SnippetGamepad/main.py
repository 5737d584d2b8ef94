"""A ship the first gamepad flies: the left stick steers, A makes it pulse."""

SPEED = 3

ship = None


def start():
    global ship
    ship = world.spawn(shape=Triangle(0, -10, 8, 8, -8, 8, fill=Color(0.6, 0.9, 1.0)), x=160, y=90)


def update():
    pad = input.gamepads[0]
    if not pad.connected:
        return
    ship.x = min(screen.width, max(0, ship.x + pad.left_stick.x * SPEED))
    ship.y = min(screen.height, max(0, ship.y + pad.left_stick.y * SPEED))
    if pad.a.pressed:
        ship.tween("sx", start=2, to=1, duration=0.3, ease="out_quad")
        ship.tween("sy", start=2, to=1, duration=0.3, ease="out_quad")
