"""Each shape is a component: the entity places it, turns it and scales it."""


def star(points, outer, inner):
    corners = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / points - math.pi / 2
        corners.append((math.cos(angle) * radius, math.sin(angle) * radius))
    return corners


def start():
    world.spawn(shape=Rect(40, 30, fill=Color(0.9, 0.3, 0.3), stroke=Color(1, 1, 1), stroke_width=2), x=10, y=20)
    world.spawn(shape=Circle(18, fill=Color(0.3, 0.9, 0.4), segments=24), x=110, y=40)
    world.spawn(shape=Line(0, 0, 50, 30, stroke=Color(1, 1, 0.4), width=3), x=150, y=20)
    world.spawn(shape=Triangle(0, -20, 20, 15, -20, 15, fill=Color(0.4, 0.6, 1.0)), x=250, y=40)
    world.spawn(name="star", shape=Polyline(star(5, 30, 12), closed=True, fill=Color(1.0, 0.85, 0.2),
                                            stroke=Color(1, 1, 1)), x=160, y=120)


def update():
    world.get("star").rotation += 1
