"""Post effects from settings.tavloproj; R switches them all, S the scanlines alone."""


def start():
    world.spawn(text=Text("R: effects   S: scanlines"), x=8, y=8)
    world.spawn(shape=Circle(40, fill=Color(1.0, 0.5, 0.8), segments=32), x=160, y=100)


def update():
    keys = input.keyboard
    if keys.r.pressed:
        render.enabled = not render.enabled
    if keys.s.pressed:
        render.scanlines.enabled = not render.scanlines.enabled
    render.vignette.intensity = 0.4 + 0.2 * math.sin(time.t)
