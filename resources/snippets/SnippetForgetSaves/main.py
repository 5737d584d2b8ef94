"""Counts the game's runs; D forgets the count, C forgets everything saved."""

label = None


def start():
    global label
    runs = storage.load("runs", 0) + 1
    storage.save("runs", runs)
    if not storage.has("first_frame"):
        storage.save("first_frame", time.frame)
    label = world.spawn(text=Text("run " + str(runs) + "\nD: forget runs  C: clear all"), x=8, y=8)


def update():
    keys = input.keyboard
    if keys.d.pressed:
        storage.delete("runs")
        label.text.content = "runs forgotten"
    if keys.c.pressed:
        storage.clear()
        label.text.content = "everything forgotten"
