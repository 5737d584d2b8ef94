"""Shapes drawn each frame: nothing to spawn, nothing to clean up."""


def start():
    pass


def update():
    x = 160 + math.cos(time.frame / 20) * 80
    draw.rect(20, 20, 60, 40, fill=Color(0.2, 0.8, 0.4))
    draw.circle(x, 90, 12, fill=Color(1.0, 0.9, 0.3))
    draw.line(0, 170, 320, 170, color=Color(1, 1, 1), width=2)
