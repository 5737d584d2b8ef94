"""A hero that the arrow keys move around the screen."""

SPEED = 2


def start():
    # "hero.png" holds nine heroes; the animation picks one. Try "cat" or "robot".
    world.spawn(name="hero", sprite=Sprite("hero", animation="red-cap"), x=152, y=82)


def update():
    hero = world.get("hero")
    keys = input.keyboard
    if keys.left.down:
        hero.x = hero.x - SPEED
    if keys.right.down:
        hero.x = hero.x + SPEED
    if keys.up.down:
        hero.y = hero.y - SPEED
    if keys.down.down:
        hero.y = hero.y + SPEED
