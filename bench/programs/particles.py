# ticks: tick:900 finish
# Particles as lists of floats: gravity, drag, bouncing on the floor and walls,
# and respawning from an emitter when their life runs out, as a game's sparks,
# smoke and debris are.

COUNT = 1500
WIDTH = 320.0
FLOOR = 180.0
GRAVITY = 0.25
DRAG = 0.99
seed = 31337
particles = []
bounces = 0
respawns = 0


def random_unit():
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed / 2147483648.0


def emit(p):
    p[0] = 160.0
    p[1] = 40.0
    p[2] = random_unit() * 6.0 - 3.0
    p[3] = random_unit() * -5.0
    p[4] = 60 + int(random_unit() * 120.0)


for _ in range(COUNT):
    p = [0.0, 0.0, 0.0, 0.0, 0]
    emit(p)
    particles.append(p)


def tick():
    global bounces, respawns
    for p in particles:
        vx = p[2] * DRAG
        vy = p[3] * DRAG + GRAVITY
        x = p[0] + vx
        y = p[1] + vy
        if y > FLOOR:
            y = FLOOR - (y - FLOOR) * 0.5
            vy = -vy * 0.6
            bounces += 1
        if x < 0.0:
            x = -x
            vx = -vx
        elif x > WIDTH:
            x = WIDTH * 2.0 - x
            vx = -vx
        p[0] = x
        p[1] = y
        p[2] = vx
        p[3] = vy
        p[4] -= 1
        if p[4] <= 0:
            emit(p)
            respawns += 1


def finish():
    total = 0
    for p in particles:
        total += int(p[0] * 10.0) + int(p[1] * 10.0) + p[4]
    print("checksum", total, bounces, respawns)
