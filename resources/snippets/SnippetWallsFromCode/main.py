"""A room of wall cells set from code; a body bounces inside it."""

TILE = 16
ROWS = 10
COLUMNS = 18

ball = None


def start():
    global ball
    room = world.spawn(map=GridMap(rows=ROWS, columns=COLUMNS, size=(TILE, TILE)))
    for column in range(COLUMNS):
        room.map.set(row=0, column=column, tile=(0, 0))
        room.map.set(row=ROWS - 1, column=column, tile=(0, 0))
    for row in range(ROWS):
        room.map.set(row=row, column=0, tile=(0, 0))
        room.map.set(row=row, column=COLUMNS - 1, tile=(0, 0))
    ball = world.spawn(parent=room, shape=Rect(TILE, TILE, fill=Color(1.0, 0.7, 0.2)),
                       body=GridBody(pos=(4 * TILE, 4 * TILE), size=(TILE, TILE), move=(3, 2)))


def update():
    for row in range(ROWS):
        for column in range(COLUMNS):
            if row == 0 or column == 0 or row == ROWS - 1 or column == COLUMNS - 1:
                draw.rect(column * TILE, row * TILE, TILE, TILE, fill=Color(0.3, 0.3, 0.4))


def on_hit_tile(e, hit):
    move = e.body.move
    if hit.column == 0 or hit.column == COLUMNS - 1:
        e.body.move = (-move.x, move.y)
    else:
        e.body.move = (move.x, -move.y)
