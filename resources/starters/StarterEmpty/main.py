"""An empty game: start() runs once, update() runs every frame."""


def start():
    pass


def update():
    pass
