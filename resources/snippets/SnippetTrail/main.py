"""A dot on a loop, with a trail drawn each frame through its last positions."""

LENGTH = 20

trail = []
dot = None


def start():
    global dot
    dot = world.spawn(shape=Circle(4, fill=Color(1, 1, 1)), x=160, y=90)


def update():
    t = time.frame / 20
    dot.x = 160 + math.cos(t) * 100
    dot.y = 90 + math.sin(t * 2) * 50
    trail.append((dot.x, dot.y))
    if len(trail) > LENGTH:
        trail.pop(0)
    if len(trail) > 1:
        draw.polyline(trail, stroke=Color(0.4, 0.8, 1.0), width=2)
