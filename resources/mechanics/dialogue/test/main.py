"""A sign post talks when the demo starts; the pond ripples while it waits."""


def start():
    world.spawn(shape=Rect(320, 180, fill=Color(0.3, 0.55, 0.35)), x=0, y=0)
    world.spawn(shape=Rect(6, 30, fill=Color(0.5, 0.35, 0.2)), x=157, y=50)
    world.spawn(shape=Rect(40, 18, fill=Color(0.7, 0.5, 0.3)), x=140, y=40)
    dialogue.say(["Welcome to the pond.", "Press space to read on.", "That is all. Bye!"])


def update():
    r = 10 + (time.frame % 30)
    draw.circle(80, 70, r, stroke=Color(0.6, 0.8, 1))
