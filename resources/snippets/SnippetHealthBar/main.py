"""A bar drawn from the health value each frame; space takes damage, enter heals."""

MAX_HP = 10

hp = MAX_HP
label = None


def start():
    global label
    label = world.spawn(text=Text(""), x=120, y=8)


def update():
    global hp
    keys = input.keyboard
    if keys.space.pressed:
        hp = max(0, hp - 1)
    if keys.enter.pressed:
        hp = MAX_HP
    draw.rect(8, 8, 100, 8, stroke=Color(1, 1, 1))
    draw.rect(9, 9, 98 * hp / MAX_HP, 6, fill=Color(1.0 - hp / MAX_HP, hp / MAX_HP, 0.2))
    label.text.content = str(hp) + " / " + str(MAX_HP)
