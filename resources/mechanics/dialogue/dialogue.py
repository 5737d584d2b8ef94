"""Dialogue box: lines of text typed out one letter at a time; space, enter or Z goes on to the next line."""

SPEED: tune(0.25, 4, step=0.25) = 1.0  # Letters a frame
HEIGHT: tune(24, 90, step=2) = 44  # Height of the box
PAUSE_GAME: tune() = True  # Other mechanics wait while a box is open

queue = []
shown = 0.0


def say(lines):
    """Opens the box with a line of text, or a list of lines shown one after another."""
    global queue, shown
    if type(lines) == str:
        lines = [lines]
    queue = queue + lines
    shown = 0.0


def is_open():
    """Whether a line is on the screen."""
    return len(queue) > 0


def running():
    """False while a box holds up the game; the engine asks it before the mechanics that wait."""
    return not (PAUSE_GAME and is_open())


def _close():
    for name in ["dialogue_box", "dialogue_text"]:
        e = world.get(name)
        if e is not None:
            world.destroy(e)


def update():
    global queue, shown
    if not is_open():
        _close()
        return
    box = world.get("dialogue_box")
    if box is None:
        top = screen.height - HEIGHT - 6
        box = world.spawn(name="dialogue_box", shape=Rect(screen.width - 12, HEIGHT, fill=Color(0.08, 0.08, 0.15)),
                          x=6, y=top, layer=200)
        world.spawn(name="dialogue_text", text=Text(""), x=14, y=top + 8, layer=201)
    line = queue[0]
    keys = input.keyboard
    go_on = keys.space.pressed or keys.enter.pressed or keys.z.pressed
    if shown < len(line):
        shown = len(line) if go_on else shown + SPEED
    elif go_on:
        queue = queue[1:]
        shown = 0.0
        if not is_open():
            _close()
            return
        line = queue[0]
    world.get("dialogue_text").text.content = line[:int(shown)]
