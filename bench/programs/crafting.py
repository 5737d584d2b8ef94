# ticks: tick:3000 finish
# Crafting recipes kept in dicts: an inventory of item counts, recipes naming what
# they need and make, gathered resources each tick and as much crafted as the
# inventory allows, in recipe order.

RESOURCES = ["wood", "stone", "iron", "fiber", "coal", "water"]
RECIPES = {
    "plank": {"needs": {"wood": 1}, "makes": 4},
    "stick": {"needs": {"plank": 2}, "makes": 4},
    "rope": {"needs": {"fiber": 3}, "makes": 1},
    "ingot": {"needs": {"iron": 2, "coal": 1}, "makes": 1},
    "brick": {"needs": {"stone": 2, "water": 1, "coal": 1}, "makes": 2},
    "axe": {"needs": {"stick": 2, "ingot": 1, "rope": 1}, "makes": 1},
    "wall": {"needs": {"brick": 6, "plank": 2}, "makes": 1},
    "bucket": {"needs": {"ingot": 3}, "makes": 1},
    "torch": {"needs": {"stick": 1, "coal": 1, "fiber": 1}, "makes": 2},
    "house": {"needs": {"wall": 4, "plank": 10, "torch": 2}, "makes": 1},
}
seed = 4242
inventory = {}
crafted = {}
for name in RESOURCES:
    inventory[name] = 0
for name in RECIPES:
    inventory[name] = 0
    crafted[name] = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def can_make(needs):
    for item, count in needs.items():
        if inventory[item] < count:
            return False
    return True


def tick():
    for _ in range(40):
        resource = RESOURCES[next_random(len(RESOURCES))]
        inventory[resource] += 1 + next_random(3)
    for _ in range(10):
        for name, recipe in RECIPES.items():
            needs = recipe["needs"]
            if can_make(needs):
                for item, count in needs.items():
                    inventory[item] -= count
                inventory[name] += recipe["makes"]
                crafted[name] += 1
    # Some of what was made is used up, so crafting goes on every tick.
    for name in RECIPES:
        if inventory[name] > 20:
            inventory[name] = inventory[name] // 2


def finish():
    total = 0
    weight = 1
    for name in RECIPES:
        total += crafted[name] * weight + inventory[name]
        weight += 1
    for name in RESOURCES:
        total += inventory[name]
    print("checksum", total, crafted["house"], crafted["axe"])
