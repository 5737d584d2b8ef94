"""A name typed on the keyboard: letters add, backspace removes, enter keeps it."""

MAX_LENGTH = 12

name = ""
label = None


def start():
    global name, label
    name = storage.load("name", "")
    world.spawn(text=Text("type your name, then enter"), x=8, y=8)
    label = world.spawn(text=Text(name + "_"), x=8, y=40)


def update():
    global name
    keys = input.keyboard
    if len(keys.text) > 0 and len(name) < MAX_LENGTH:
        name = (name + keys.text)[:MAX_LENGTH]
    if keys.backspace.pressed and len(name) > 0:
        name = name[:-1]
    if keys.enter.pressed:
        storage.save("name", name)
        log("kept the name " + name)
    label.text.content = name + "_"
