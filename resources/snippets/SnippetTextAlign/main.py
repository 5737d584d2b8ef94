"""Three texts: the alignment says which side of the entity's x the lines keep to."""


def start():
    world.spawn(text=Text("left", color=Color(1.0, 0.5, 0.5)), x=8, y=20)
    world.spawn(text=Text("centred\non two lines", color=Color(0.5, 1.0, 0.5), align="center"), x=160, y=80)
    world.spawn(text=Text("right", color=Color(0.5, 0.7, 1.0), align="right"), x=312, y=150)


def update():
    pass
