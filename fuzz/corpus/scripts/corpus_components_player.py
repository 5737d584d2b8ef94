"""Components: plain data that entities carry."""

component Position:
    x: float = 0.0
    y: float = 0.0

component Health:
    hp: int = 10
    max_hp: int = 10

component Tag:
    pass


def heal(entity, amount=1):
    if entity.has(Health):
        health = entity.get(Health)
        health.hp = min(health.hp + amount, health.max_hp)
