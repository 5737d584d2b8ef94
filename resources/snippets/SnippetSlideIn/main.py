"""A title that slides in from the left, slowing down as it arrives."""


def start():
    title = world.spawn(name="title", text=Text("Hello!"), x=-80, y=80)
    title.tween("x", to=130, duration=1, ease="out_quad")


def update():
    pass
