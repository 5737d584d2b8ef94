"""The game's entry: it hands the enemies' work to enemies.py by name."""


def start():
    enemies.start()


def update():
    enemies.update()
