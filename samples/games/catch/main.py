"""Catch: the arrow keys move a basket along the bottom of the screen to catch
the stars that fall from random columns. Each catch scores a point and chimes;
the best score is kept in storage from one run to the next. The build writes
basket.png, star.png and chime.wav beside this script."""

from tavlo import *

WIDTH = 320
HEIGHT = 180
BASKET_WIDTH = 32
BASKET_Y = 160
BASKET_SPEED = 3
STAR_SIDE = 8
STAR_SPEED = 2
COLUMN_WIDTH = 20
COLUMNS = WIDTH // COLUMN_WIDTH
TICKS_PER_STAR = 20
SEED = 115

basket = None
label = None
ringing = None
stars = []
score = 0
best = 0
ticks = 0


def score_text():
    return "Score " + str(score) + "   Best " + str(best)


def drop_star():
    column = random.randint(0, COLUMNS - 1)
    x = column * COLUMN_WIDTH + (COLUMN_WIDTH - STAR_SIDE) // 2
    stars.append(world.spawn(sprite=Sprite("star"), x=x, y=-STAR_SIDE))


# A sound joins an entity when it is spawned: each catch spawns a new chime in
# place of the last one's.
def chime():
    global ringing
    if ringing is not None:
        world.destroy(ringing)
    ringing = world.spawn(name="chime", sound=Sound("chime"))


def caught(star):
    return (star.y + STAR_SIDE >= BASKET_Y and star.y < BASKET_Y + 4
            and star.x + STAR_SIDE > basket.x and star.x < basket.x + BASKET_WIDTH)


def start():
    global basket, label, best
    random.seed(SEED)
    best = storage.load("best") or 0
    # Saved at once, so the file holds the best score even before a first catch.
    storage.save("best", best)
    basket = world.spawn(name="basket", sprite=Sprite("basket"), x=(WIDTH - BASKET_WIDTH) // 2, y=BASKET_Y)
    label = world.spawn(name="score", text=Text(score_text(), color=Color(1.0, 1.0, 1.0)), x=8, y=6)


def update():
    global score, best, ticks
    keys = input.keyboard
    if keys.left.down:
        basket.x = max(0, basket.x - BASKET_SPEED)
    if keys.right.down:
        basket.x = min(WIDTH - BASKET_WIDTH, basket.x + BASKET_SPEED)

    if ticks % TICKS_PER_STAR == 0:
        drop_star()
    ticks += 1

    for star in stars[:]:
        star.y = star.y + STAR_SPEED
        if caught(star):
            stars.remove(star)
            world.destroy(star)
            score += 1
            chime()
            if score > best:
                best = score
                storage.save("best", best)
            label.text.content = score_text()
        elif star.y > HEIGHT:
            stars.remove(star)
            world.destroy(star)
