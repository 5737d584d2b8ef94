# A crafting workshop: recipes are records (dicts) listing (item, amount)
# needs, orders wait in a list taken with pop(0), stock is a dict of counts read
# with get(), and each finished job writes a log line with an f-string or %.

RECIPES = [
    {"name": "plank", "needs": [("log", 1)], "makes": 4, "time": 1},
    {"name": "stick", "needs": [("plank", 2)], "makes": 4, "time": 1},
    {"name": "nail", "needs": [("iron", 1)], "makes": 8, "time": 2},
    {"name": "rope", "needs": [("fiber", 3)], "makes": 1, "time": 2},
    {"name": "ingot", "needs": [("ore", 2), ("coal", 1)], "makes": 1, "time": 4},
    {"name": "iron", "needs": [("ingot", 1)], "makes": 2, "time": 1},
    {"name": "chest", "needs": [("plank", 8), ("nail", 4)], "makes": 1, "time": 5},
    {"name": "ladder", "needs": [("stick", 7), ("rope", 2)], "makes": 1, "time": 3},
    {"name": "bucket", "needs": [("iron", 3)], "makes": 1, "time": 3},
    {"name": "cart", "needs": [("plank", 12), ("iron", 6), ("rope", 2), ("nail", 16)], "makes": 1, "time": 9},
]
RAW = ["log", "fiber", "ore", "coal"]


def find_recipe(book, name):
    for recipe in book:
        if recipe["name"] == name:
            return recipe
    return None


def missing_for(recipe, stock, times):
    missing = []
    for item, amount in recipe["needs"]:
        have = stock.get(item, 0)
        if have < amount * times:
            missing.append((item, amount * times - have))
    return missing


def craft(recipe, stock, times):
    for item, amount in recipe["needs"]:
        stock[item] = stock.get(item, 0) - amount * times
    made = recipe["makes"] * times
    stock[recipe["name"]] = stock.get(recipe["name"], 0) + made
    return made


def plan(book, stock, wanted, times, orders, depth):
    recipe = find_recipe(book, wanted)
    if recipe is None or depth > 4:
        return False
    for item, short in missing_for(recipe, stock, times):
        sub = find_recipe(book, item)
        if sub is None:
            return False
        batches = (short + sub["makes"] - 1) // sub["makes"]
        if not plan(book, stock, item, batches, orders, depth + 1):
            return False
    orders.append((wanted, times))
    craft(recipe, stock, times)
    return True


def main():
    stock = {}
    for name in RAW:
        stock[name] = 0
    log = []
    made_total = 0
    failed = 0
    seed = 99
    names = [r["name"] for r in RECIPES if r["makes"] <= 2]
    queue = []
    clock = 0
    for tick in range(40000):
        seed = (seed * 75 + 74) % 65537
        raw = RAW[seed % len(RAW)]
        stock[raw] = stock.get(raw, 0) + 1 + seed % 5
        if tick % 3 == 0:
            queue.append(names[seed % len(names)])
        if queue and tick % 2 == 1:
            wanted = queue.pop(0)
            orders = []
            trial = dict(stock)
            if plan(RECIPES, trial, wanted, 1, orders, 0):
                for item, times in orders:
                    recipe = find_recipe(RECIPES, item)
                    made = craft(recipe, stock, times)
                    made_total += made
                    clock += recipe["time"] * times
                    if len(log) < 2000:
                        log.append(f"[{clock:06d}] {item} x{made}")
                    else:
                        log[clock % 2000] = "%s done at %d" % (item, clock)
            else:
                failed += 1
                if failed % 4 == 0:
                    queue.insert(0, wanted)
                else:
                    queue.append(wanted)
                if len(queue) > 30:
                    queue.pop(0)
    text = "\n".join(log)
    check = 0
    for ch in text[:5000]:
        check = (check * 31 + ord(ch)) % 1000000007
    totals = {item: count for item, count in stock.items() if count > 0}
    for item in sorted(totals):
        print(f"{item:<8}{totals[item]:>8}")
    print("made", made_total, "failed", failed, "queued", len(queue), "log", len(log), check)


main()
