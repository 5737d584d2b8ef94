"""A module with tune() settings and engine hooks."""

SPEED: tune(1, 6) = 2
JUMP: tune(0.5, 4, step=0.5) = 1.5
SHOW_GRID: tune() = True
lives: int = 3
label: str


def start():
    global lives
    lives = 3


def update():
    global lives
    if input.pressed("left"):
        move(-SPEED, 0)
    elif input.pressed("right"):
        move(SPEED, 0)
    if lives <= 0:
        print(f"game over after {time.ticks} ticks")


def move(dx: int, dy: int) -> None:
    player = world.find("player")
    if player is not None:
        player.x, player.y = player.x + dx, player.y + dy
