"""A countdown from ten, read from the game clock rather than counted by hand."""

SECONDS = 10

label = None
done = False


def start():
    global label
    label = world.spawn(text=Text(str(SECONDS), align="center"), x=160, y=80)


def update():
    global done
    left = SECONDS - int(time.t)
    if left > 0:
        label.text.content = str(left)
    elif not done:
        done = True
        label.text.content = "go!"
        log("go at frame " + str(time.frame))
