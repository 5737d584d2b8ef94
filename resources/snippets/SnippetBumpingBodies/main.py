"""Two bodies on one map run into each other; on_hit_body sends them back."""

TILE = 16


def start():
    field = world.spawn(map=GridMap(rows=12, columns=20, size=(TILE, TILE)))
    for x, step in [(2 * TILE, 2), (16 * TILE, -2)]:
        world.spawn(parent=field, shape=Rect(TILE, TILE, fill=Color(0.5, 0.8, 1.0)),
                    body=GridBody(pos=(x, 5 * TILE), size=(TILE, TILE), move=(step, 0)))


def update():
    pass


def on_hit_body(e, other):
    e.body.move = (-e.body.move.x, 0)
    log("bump at frame " + str(time.frame))
