"""A five-second count; the screen turns red at zero."""


def start():
    countdown.begin(5)


def update():
    if countdown.finished():
        draw.rect(0, 0, screen.width, screen.height, fill=Color(0.6, 0.1, 0.1))
    else:
        draw.rect(0, 170, screen.width * countdown.time_left() / 5, 10, fill=Color(0.3, 0.8, 0.4))
