# ticks: tick:50 finish
# Towns' stores kept as dicts of dicts (town -> item -> count), changed through
# `.get`, walked with `.items()`, and a log of what each town made kept with
# `.setdefault`: the inventories and crafting books of a trading game.

TOWNS = ["ash", "birch", "cedar", "dale", "elm", "fern", "glen", "holt"]
RAW = ["wood", "iron", "stone", "wool", "clay", "herb"]
RECIPES = {
    "plank": {"wood": 2},
    "nail": {"iron": 1},
    "brick": {"clay": 3},
    "cloth": {"wool": 2, "herb": 1},
    "chair": {"plank": 4, "nail": 6},
    "wall": {"brick": 8, "stone": 4},
    "tent": {"cloth": 3, "plank": 2, "nail": 2},
    "potion": {"herb": 3, "clay": 1},
}
CRAFTED = ["plank", "nail", "brick", "cloth", "chair", "wall", "tent", "potion"]
STEPS_PER_TICK = 5000
seed = 31337


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


stock = {}
for town in TOWNS:
    stock[town] = {}
made_log = {}
crafts = 0
trades = 0


def tick():
    global crafts, trades
    for _ in range(STEPS_PER_TICK):
        town = TOWNS[next_random(len(TOWNS))]
        store = stock[town]
        action = next_random(5)
        if action < 2:
            item = RAW[next_random(len(RAW))]
            store[item] = store.get(item, 0) + 1 + next_random(3)
        elif action < 4:
            name = CRAFTED[next_random(len(CRAFTED))]
            recipe = RECIPES[name]
            can_make = True
            for part, need in recipe.items():
                if store.get(part, 0) < need:
                    can_make = False
                    break
            if can_make:
                for part, need in recipe.items():
                    store[part] -= need
                store[name] = store.get(name, 0) + 1
                made = made_log.setdefault(town, {})
                made[name] = made.get(name, 0) + 1
                crafts += 1
        else:
            other = stock[TOWNS[next_random(len(TOWNS))]]
            for item, count in store.items():
                if count >= 4:
                    moved = count // 2
                    store[item] = count - moved
                    other[item] = other.get(item, 0) + moved
                    trades += 1


def finish():
    weights = {}
    weight = 1
    for name in RAW + CRAFTED:
        weights[name] = weight
        weight += 1
    total = 0
    town_weight = 1
    for town in TOWNS:
        for item, count in stock[town].items():
            total += count * weights[item] * town_weight
        for name, count in made_log.get(town, {}).items():
            total += count * weights[name] * town_weight * 7
        town_weight += 1
    print("checksum", crafts, trades, total)
