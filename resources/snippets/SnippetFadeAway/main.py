"""A message that waits a second, fades out over one more, and is then removed."""

message = None
gone_at = 0


def start():
    global message, gone_at
    message = world.spawn(text=Text("saved!"), x=130, y=80)
    message.tween("alpha", to=0, duration=1, delay=1)
    gone_at = time.frame + 2 * 30 + 1


def update():
    global message
    if message is not None and time.frame >= gone_at:
        world.destroy(message)
        message = None
