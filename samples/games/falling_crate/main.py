"""A crate falls onto the floor of a tile map; when it lands, a sign slides in."""

TILE = 16
FALL_SPEED = 3

level = None
crate = None
sign = None
landed_at = -1


def start():
    global level, crate, sign
    level = world.spawn(map=GridMap(tilemap="level"))
    # The map's things say where the crate starts.
    for name, row, column in level.map.things():
        if name == "crate":
            speed = level.map.props(row, column).get("speed", FALL_SPEED)
            crate = world.spawn(parent=level,
                                body=GridBody(pos=(column * TILE, row * TILE), size=(TILE, TILE), move=(0, speed)))
    sign = world.spawn(x=-60, y=40, text=Text("landed!"))


def on_hit_tile(e, hit):
    global landed_at
    if e == crate and landed_at < 0:
        landed_at = time.frame
        log("crate landed on row " + str(hit.row) + " at frame " + str(time.frame))
        sign.tween("x", to=80, duration=1, ease="out_quad")
