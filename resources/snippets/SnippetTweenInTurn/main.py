"""The letters of a word drop in one after another: each tween waits a little longer."""

WORD = "TAVLO"


def start():
    for i in range(len(WORD)):
        letter = world.spawn(text=Text(WORD[i]), x=120 + i * 18, y=-20)
        letter.tween("y", to=80, duration=0.6, ease="out_back", delay=i * 0.15)


def update():
    pass
