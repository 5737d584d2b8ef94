"""Click to place dots; only the twenty newest stay."""

KEEP = 20

dots = []


def start():
    world.spawn(text=Text("click to place dots"), x=8, y=8)


def update():
    mouse = input.mouse
    if mouse.left.pressed:
        dots.append(world.spawn(shape=Circle(5, fill=Color(1.0, 0.8, 0.2)), x=mouse.pos.x, y=mouse.pos.y))
        if len(dots) > KEEP:
            world.destroy(dots.pop(0))
