"""A ring grows and fades where a finger lands; the mouse does the same for testing."""


LIFE = 18  # frames: 0.6 seconds


def ripple(x, y):
    ring = world.spawn(shape=Circle(10, stroke=Color(0.6, 0.9, 1.0), stroke_width=2, segments=24), x=x, y=y,
                       ripple={"born": time.frame})
    ring.tween("sx", to=4, duration=0.6, ease="out_quad")
    ring.tween("sy", to=4, duration=0.6, ease="out_quad")
    ring.tween("alpha", to=0, duration=0.6)


def start():
    pass


def update():
    touch = input.touches
    if touch.started:
        ripple(touch.pos.x, touch.pos.y)
    if input.mouse.left.pressed:
        ripple(input.mouse.pos.x, input.mouse.pos.y)
    for ring in world.all("ripple"):
        if time.frame - ring.ripple.born >= LIFE:
            world.destroy(ring)
