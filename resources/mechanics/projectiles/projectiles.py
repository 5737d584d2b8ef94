"""Projectiles: shots that fly straight, run out after a while and hurt what has health."""

SPEED: tune(1, 12, step=0.5) = 5.0  # Shot speed
LIFE: tune(10, 120, step=5) = 45  # Frames a shot lasts
COOLDOWN: tune(0, 30) = 8  # Cooldown frames
DAMAGE: tune(1, 5) = 1  # Damage of a hit
HIT_RADIUS: tune(2, 24) = 8  # Hit distance

wait = 0


def fire(x, y, dx, dy, owner=""):
    """Fires a shot from (x, y) in the direction (dx, dy); nothing while the cooldown runs. The owner's name is never hit."""
    global wait
    length = math.sqrt(dx * dx + dy * dy)
    if wait > 0 or length == 0:
        return None
    wait = COOLDOWN
    return world.spawn(shape=Circle(2, fill=Color(1, 0.95, 0.4)), x=x, y=y, layer=5,
                       shot={"vx": dx / length * SPEED, "vy": dy / length * SPEED, "life": LIFE, "owner": owner})


def ready():
    """Whether the next fire() would shoot."""
    return wait == 0


def update():
    global wait
    if wait > 0:
        wait -= 1
    targets = world.all("health")
    for s in world.all("shot"):
        shot = s.shot
        s.x = s.x + shot.vx
        s.y = s.y + shot.vy
        shot.life -= 1
        gone = shot.life <= 0 or s.x < -8 or s.y < -8 or s.x > screen.width + 8 or s.y > screen.height + 8
        if not gone:
            for t in targets:
                if t.name != shot.owner and abs(t.x - s.x) <= HIT_RADIUS and abs(t.y - s.y) <= HIT_RADIUS:
                    health.damage(t, DAMAGE)
                    gone = True
                    break
        if gone:
            world.destroy(s)
