"""Health and damage: hit points, a moment of safety after each hit, and blinking while it lasts."""

SAFE_FRAMES: tune(0, 90, step=5) = 30  # Safety frames
BLINK: tune() = True  # Blink while safe
REMOVE: tune() = True  # Remove an entity when its health runs out


def make(hp=3):
    """The component of an entity that can be hurt: world.spawn(..., health=health.make(3))."""
    return {"hp": hp, "max_hp": hp, "safe": 0}


def damage(e, amount=1):
    """Takes hit points from the entity unless it is safe; True when it was hurt."""
    h = e.health
    if h.safe > 0 or h.hp <= 0:
        return False
    h.hp = max(h.hp - amount, 0)
    h.safe = SAFE_FRAMES
    return True


def heal(e, amount=1):
    """Gives hit points back, never above the most the entity can have."""
    h = e.health
    h.hp = min(h.hp + amount, h.max_hp)


def is_safe(e):
    """Whether a hit would do nothing now."""
    return e.health.safe > 0


def update():
    for e in world.all("health"):
        h = e.health
        if h.safe > 0:
            h.safe -= 1
        e.visible = not (BLINK and h.safe > 0 and (h.safe // 3) % 2 == 1)
        if REMOVE and h.hp <= 0:
            world.destroy(e)
