"""A runner with one button: the hero runs on its own, the space bar (or a
click) jumps over the crates. How far can you go?"""

GRAVITY = 0.4
JUMP = 6.0
SIZE = 16
FLOOR = 140
HERO_X = 48
START_SPEED = 2.0
GAP = 110

vy = 0.0
speed = START_SPEED
distance = 0
next_crate = 0


def start():
    world.spawn(shape=Rect(screen.width, 24, fill=Color(0.45, 0.35, 0.25)), x=0, y=FLOOR + SIZE)
    world.spawn(name="hero", sprite=Sprite("hero", animation="red-cap"), x=HERO_X, y=FLOOR)
    world.spawn(name="distance", text=Text("0 m"), x=8, y=8)


def pressed():
    return input.keyboard.space.pressed or input.mouse.left.pressed


def update():
    global vy, speed, distance, next_crate
    hero = world.get("hero")
    if hero.y >= FLOOR and pressed():
        vy = -JUMP
    vy += GRAVITY
    hero.y = min(FLOOR, hero.y + vy)
    if hero.y >= FLOOR:
        vy = 0.0

    next_crate -= speed
    if next_crate <= 0:
        world.spawn(name="crate", sprite=Sprite("crate"), x=screen.width, y=FLOOR)
        next_crate = GAP + random.randint(0, 80)
    for crate in world.all("sprite"):
        if crate.name != "crate":
            continue
        crate.x = crate.x - speed
        if crate.x < -SIZE:
            world.destroy(crate)
        elif abs(crate.x - hero.x) < SIZE - 4 and hero.y > FLOOR - SIZE + 4:
            speed = START_SPEED
            distance = 0
            world.destroy(crate)

    distance += 1
    speed = START_SPEED + distance / 1800
    world.get("distance").text.content = str(distance // 30) + " m"
