"""A guard patrols; the hero walks close, is seen and runs away."""


def start():
    world.spawn(name="guard", shape=Rect(14, 14, fill=Color(0.9, 0.3, 0.3)), x=60, y=90,
                guard=patrol_chase.guard(40, 140, "hero"))
    world.spawn(name="hero", shape=Rect(12, 12, fill=Color(0.4, 0.8, 1)), x=280, y=90)


def update():
    hero = world.get("hero")
    keys = input.keyboard
    if keys.left.down:
        hero.x = max(hero.x - 2, 0)
    if keys.right.down:
        hero.x = min(hero.x + 2, screen.width - 12)
    guard = world.get("guard")
    if patrol_chase.is_chasing(guard):
        draw.circle(guard.x + 7, guard.y - 8, 3, fill=Color(1, 1, 0.3))
