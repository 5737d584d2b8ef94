# ticks: tick:12 finish
# Records sorted the way a game's leaderboards and menus sort them: dicts by a
# score with `reverse=`, by a tuple key of team, negated score and name, by
# name; rows of (time, id) tuples sorted in place and by a `key=` function.
# Scores move between rounds, so every round sorts anew.

TEAMS = ["red", "blue", "green", "gold", "grey"]
NAMES = ["ada", "bo", "cy", "dee", "eli", "fay", "gus", "hal", "ivy", "jo"]
COUNT = 3000
seed = 8080


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


records = []
for k in range(COUNT):
    records.append({"id": k, "name": NAMES[next_random(len(NAMES))] + str(next_random(100)),
                    "team": TEAMS[next_random(len(TEAMS))], "score": next_random(500),
                    "time": next_random(10000) / 100.0})


def sample(ordered, field):
    total = 0
    for i in range(0, len(ordered), 7):
        total += (i + 1) * ordered[i][field]
    return total


checksum = 0


def tick():
    global checksum
    for record in records:
        record["score"] += next_random(7) - 3
        record["time"] = next_random(10000) / 100.0
    by_score = sorted(records, key=lambda record: record["score"], reverse=True)
    by_team = sorted(records, key=lambda record: (record["team"], -record["score"], record["name"]))
    by_name = sorted(records, key=lambda record: record["name"])
    rows = [(record["time"], record["id"]) for record in records]
    rows.sort(reverse=True)
    fastest = sorted(rows, key=lambda row: row[0])
    checksum += sample(by_score, "id") + sample(by_team, "id") + sample(by_name, "id")
    checksum += sample(rows, 1) + sample(fastest, 1)


def finish():
    print("checksum", checksum)
