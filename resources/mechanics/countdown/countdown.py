"""Countdown timer: counts seconds down to zero and shows the time left."""

SECONDS: tune(5, 300, step=5) = 60  # Seconds
SHOW: tune() = True  # Show the time at the top right

frames_left = 0
counting = False


def begin(seconds=0):
    """Starts counting down; 0 seconds means the SECONDS setting."""
    global frames_left, counting
    frames_left = (seconds if seconds > 0 else SECONDS) * 30
    counting = True


def stop():
    """Stops the count where it is."""
    global counting
    counting = False


def time_left():
    """Seconds left, as a whole number rounded up."""
    return (frames_left + 29) // 30


def finished():
    """Whether a count reached zero."""
    return frames_left <= 0 and not counting


def update():
    global frames_left, counting
    if counting:
        frames_left -= 1
        if frames_left <= 0:
            frames_left = 0
            counting = False
    label = world.get("countdown_label")
    if SHOW and label is None:
        label = world.spawn(name="countdown_label", text=Text(""), x=screen.width - 40, y=6, layer=100)
    if label is not None:
        left = time_left()
        label.text.content = str(left // 60) + ":" + str(left % 60 // 10) + str(left % 10)
        label.visible = SHOW
