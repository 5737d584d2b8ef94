"""Presses of the space bar, with the best count kept between runs."""

presses = 0


def start():
    world.spawn(name="label", text=Text("best: " + str(storage.load("best", 0))), x=8, y=8)


def update():
    global presses
    if input.keyboard.space.pressed:
        presses += 1
        if presses > storage.load("best", 0):
            storage.save("best", presses)
            world.get("label").text.content = "best: " + str(presses)
