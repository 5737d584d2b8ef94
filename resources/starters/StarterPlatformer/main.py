"""A platformer: the arrow keys run, the up arrow or the space bar jumps.
Collect every coin and keep clear of the slime."""

GRAVITY = 0.3
JUMP = 5.5
SPEED = 1.5
SIZE = 16
FLOOR = 148

# Ledges as (x, y, width); the hero can stand on their tops.
LEDGES = [(0, FLOOR + SIZE, 320), (48, 124, 64), (144, 96, 56), (224, 68, 64)]
COINS = [(72, 104), (164, 76), (248, 48), (290, 144)]

vy = 0.0
on_ground = False
score = 0


def start():
    for x, y, width in LEDGES:
        world.spawn(shape=Rect(width, 6, fill=Color(0.35, 0.6, 0.3)), x=x, y=y)
    for x, y in COINS:
        world.spawn(name="coin", sprite=Sprite("coin", animation="coin"), x=x, y=y)
    world.spawn(name="slime", sprite=Sprite("slime", animation="slime"), x=180, y=FLOOR)
    world.spawn(name="hero", sprite=Sprite("hero", animation="red-cap"), x=16, y=FLOOR)
    world.spawn(name="score", text=Text("coins: 0"), x=8, y=8)


def land(hero):
    global vy, on_ground
    on_ground = False
    for x, y, width in LEDGES:
        feet = hero.y + SIZE
        if vy >= 0 and x - SIZE / 2 < hero.x < x + width - SIZE / 2 and y <= feet <= y + vy + 1:
            hero.y = y - SIZE
            vy = 0.0
            on_ground = True


def update():
    global vy, score
    hero = world.get("hero")
    keys = input.keyboard
    if keys.left.down and hero.x > 0:
        hero.x = hero.x - SPEED
    if keys.right.down and hero.x < screen.width - SIZE:
        hero.x = hero.x + SPEED
    if on_ground and (keys.up.pressed or keys.space.pressed):
        vy = -JUMP
    vy += GRAVITY
    hero.y = hero.y + vy
    land(hero)
    for coin in world.near(hero.x, hero.y, SIZE):
        if coin.name == "coin":
            world.destroy(coin)
            score += 1
            world.get("score").text.content = "coins: " + str(score)
    slime = world.get("slime")
    slime.x = 180 + math.sin(time.frame / 30) * 40
    if abs(slime.x - hero.x) < SIZE - 4 and abs(slime.y - hero.y) < SIZE - 4:
        hero.x = 16
        hero.y = FLOOR
        vy = 0.0
