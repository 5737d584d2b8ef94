"""Grid movement: the arrow keys step one cell at a time, and walls stop the step."""

CELL: tune(8, 32, step=4) = 16  # Cell size
DELAY: tune(1, 20) = 6  # Frames per step
SLIDE: tune() = True  # Glide between cells

walls = set()


def stepper(column=0, row=0):
    """The component of an entity that moves from cell to cell: world.spawn(..., stepper=grid_move.stepper(2, 3))."""
    return {"column": column, "row": row, "wait": 0}


def block(column, row):
    """Makes a cell a wall."""
    walls.add((column, row))


def is_free(column, row):
    """Whether a stepper may step into the cell: on the screen and not a wall."""
    if column < 0 or row < 0 or (column + 1) * CELL > screen.width or (row + 1) * CELL > screen.height:
        return False
    return (column, row) not in walls


def place(e):
    """Puts the entity exactly on its cell."""
    e.x = e.stepper.column * CELL
    e.y = e.stepper.row * CELL


def update():
    keys = input.keyboard
    dc = 0
    dr = 0
    if keys.left.down:
        dc = -1
    elif keys.right.down:
        dc = 1
    elif keys.up.down:
        dr = -1
    elif keys.down.down:
        dr = 1
    for e in world.all("stepper"):
        s = e.stepper
        if s.wait > 0:
            s.wait -= 1
        elif dc != 0 or dr != 0:
            if is_free(s.column + dc, s.row + dr):
                s.column += dc
                s.row += dr
            s.wait = DELAY
        tx = s.column * CELL
        ty = s.row * CELL
        if SLIDE:
            # Each frame covers a part of the way, so a step ends before the next one begins.
            part = CELL / DELAY
            e.x = tx if abs(tx - e.x) <= part else e.x + part * (1 if tx > e.x else -1)
            e.y = ty if abs(ty - e.y) <= part else e.y + part * (1 if ty > e.y else -1)
        else:
            place(e)
