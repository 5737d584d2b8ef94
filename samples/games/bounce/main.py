"""A ball bouncing inside the screen, losing a little height at every bounce."""

GRAVITY = 0.35
BOUNCE = 0.8
REST = 1.0  # a bounce slower than this leaves the ball lying on the floor
SIZE = 8

vx = 2.5
vy = 0.0
bounces = 0


def start():
    world.spawn(name="ball", sprite=Sprite("ball"), x=10, y=10)


def update():
    global vx, vy, bounces
    ball = world.get("ball")
    vy += GRAVITY
    ball.x = ball.x + vx
    ball.y = ball.y + vy
    if ball.x < 0 or ball.x > screen.width - SIZE:
        vx = -vx
    if ball.y > screen.height - SIZE:
        ball.y = screen.height - SIZE
        vy = -vy * BOUNCE
        if -vy < REST:
            vy = 0.0
        else:
            bounces += 1
            print("bounce", bounces, "at frame", time.frame)
