# ticks: tick:300 finish
# Records kept as dicts and updated through field names chosen at run time:
# a party's stats changed by a stream of events, levels gained, and the best
# record found each tick, as a game's save data and RPG sheets are handled.

FIELDS = ["hp", "mana", "gold", "xp", "strength", "agility"]
NAMES = ["ada", "bo", "cy", "dee", "eli", "fay", "gus", "hal"]
seed = 777
records = []
for k in range(400):
    records.append({"name": NAMES[k % len(NAMES)] + str(k), "level": 1, "hp": 50, "mana": 20,
                    "gold": 0, "xp": 0, "strength": 5, "agility": 5})
level_ups = 0
best_total = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def apply_event(record, field, amount):
    global level_ups
    record[field] += amount
    if record["xp"] >= 100 * record["level"]:
        record["xp"] -= 100 * record["level"]
        record["level"] += 1
        record["strength"] += 1
        record["hp"] = 50 + 10 * record["level"]
        level_ups += 1
    if record["hp"] < 0:
        record["hp"] = 1
        record["gold"] = record["gold"] // 2


def tick():
    global best_total
    for _ in range(3000):
        record = records[next_random(len(records))]
        field = FIELDS[next_random(len(FIELDS))]
        amount = next_random(21) - 6
        apply_event(record, field, amount)
    best = None
    best_score = -1
    for record in records:
        score = record["gold"] + record["xp"] + record["level"] * 10
        if score > best_score:
            best_score = score
            best = record
    best_total += best_score + len(best["name"])


def finish():
    total = 0
    for record in records:
        for field in FIELDS:
            total += record[field]
        total += record["level"]
    print("checksum", total, level_ups, best_total)
