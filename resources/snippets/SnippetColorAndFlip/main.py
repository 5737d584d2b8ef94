"""An arrow that walks to and fro: it mirrors at each edge and slowly changes colour."""

step = 2
arrow = None


def start():
    global arrow
    arrow = world.spawn(shape=Polyline([(-10, -6), (10, 0), (-10, 6)], stroke=Color(1, 1, 1), width=2),
                        x=160, y=90)


def update():
    global step
    arrow.x += step
    if arrow.x < 20 or arrow.x > screen.width - 20:
        step = -step
        arrow.flip = step < 0
    t = time.frame / 60
    arrow.color = Color(0.5 + 0.5 * math.sin(t), 0.5 + 0.5 * math.sin(t + 2), 0.5 + 0.5 * math.sin(t + 4))
