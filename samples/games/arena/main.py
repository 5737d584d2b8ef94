"""The engine's demo game: 200 sparks drift across the screen and wrap round its
edges, 20 balls bounce inside a walled tile map and ping when they hit a wall or
each other, the score counts the hits, and a tracker tune plays under it all.
Everything follows from one seed, so every run is the same."""

SEED = 35
SPARKS = 200
TILE = 16
BALL = 8
WALL_POINTS = 1
BUMP_POINTS = 5
PING_GAP = 8         # ticks between pings at the least: a few a second
SUMMARY_EVERY = 300  # ticks between printed summaries
BAR_WIDTH = 100      # the hit bar fills every BAR_WIDTH points

score = 0
wall_hits = 0
bumps = 0
next_ping = 0
label = None


def start():
    global label
    random.seed(SEED)
    for i in range(SPARKS):
        world.spawn(sprite=Sprite("spark"), layer=1,
                    x=random.uniform(0, screen.width), y=random.uniform(0, screen.height),
                    drift={"dx": random.uniform(-1.5, 1.5), "dy": random.uniform(-1.0, 1.0)})
    arena = world.spawn(name="arena", map=GridMap(tilemap="arena"))
    for name, row, column in arena.map.things():
        if name == "ball":
            vx = random.choice([-2.5, -1.5, 1.5, 2.5])
            vy = random.choice([-2, -1, 1, 2])
            world.spawn(parent=arena, layer=2, sprite=Sprite("ball", pivot=(BALL / 2, BALL / 2)),
                        body=GridBody(pos=(column * TILE + 4, row * TILE + 4), size=(BALL, BALL), move=(vx, vy)),
                        ball={"vx": vx, "vy": vy, "hit": -1})
    label = world.spawn(name="score", layer=3, x=4, y=166, text=Text("score 0"))
    world.spawn(name="tune", music=Music("theme", loop=True, volume=0.5))


def update():
    for e in world.all("drift"):
        d = e.drift
        x = e.x + d.dx
        y = e.y + d.dy
        if x < 0:
            x += screen.width
        elif x >= screen.width:
            x -= screen.width
        if y < 0:
            y += screen.height
        elif y >= screen.height:
            y -= screen.height
        e.x = x
        e.y = y
    draw.rect(200, 168, BAR_WIDTH, 6, stroke=Color(1, 1, 1))
    draw.rect(200, 168, score % BAR_WIDTH, 6, fill=Color(0.4, 0.8, 1))
    if time.frame % SUMMARY_EVERY == 0:
        print("frame", time.frame, "score", score, "walls", wall_hits, "bumps", bumps)


def scored(e, points):
    """Sets the ball's new course, and scores its hit once a tick however many
    cells or balls it met, with a ping unless another has just sounded; whether
    the hit counted."""
    global score, next_ping
    b = e.ball
    e.body.move = (b.vx, b.vy)
    if b.hit == time.frame:
        return False
    b.hit = time.frame
    score += points
    label.text.content = "score " + str(score)
    if time.frame >= next_ping:
        next_ping = time.frame + PING_GAP
        e.sound = Sound("ping", volume=0.8, pan=(e.x - screen.width / 2) / screen.width)
    return True


def on_hit_tile(e, hit):
    """A ball turns away from the wall cell it ran into."""
    global wall_hits
    if not e.has("ball"):
        return
    b = e.ball
    left = e.x - BALL / 2
    top = e.y - BALL / 2
    cell_left = hit.column * TILE
    cell_top = hit.row * TILE
    if left < cell_left + TILE and left + BALL > cell_left:
        b.vy = abs(b.vy) if top > cell_top else -abs(b.vy)
    else:
        b.vx = abs(b.vx) if left > cell_left else -abs(b.vx)
    if scored(e, WALL_POINTS):
        wall_hits += 1


def on_hit_body(e, other):
    """A ball that runs into another turns away from it."""
    global bumps
    b = e.ball
    if abs(e.x - other.x) > abs(e.y - other.y):
        b.vx = abs(b.vx) if e.x > other.x else -abs(b.vx)
    else:
        b.vy = abs(b.vy) if e.y > other.y else -abs(b.vy)
    if scored(e, BUMP_POINTS):
        bumps += 1
