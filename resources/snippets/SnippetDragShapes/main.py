"""Three squares to drag with the mouse: pick on press, follow the pointer, drop on release."""

held = None


def start():
    for i in range(3):
        world.spawn(shape=Rect(30, 30, fill=Color(0.3 + i * 0.3, 0.5, 1.0 - i * 0.3)), x=60 + i * 80, y=70)


def update():
    global held
    mouse = input.mouse
    if mouse.left.pressed:
        under = world.pick(mouse.pos.x, mouse.pos.y)
        held = under[0] if len(under) > 0 else None
    if mouse.left.released:
        held = None
    if held is not None:
        held.x += mouse.delta.x
        held.y += mouse.delta.y
