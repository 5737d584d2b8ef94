# Player records sorted the way a results screen would: by team, then score
# descending, then name through a tuple key; by level with reverse=True; grouped
# by team into lists; ranked with enumerate; rows printed with % formatting.

TEAMS = ["red", "blue", "green", "gold", "grey"]
CLASSES = ["mage", "rogue", "knight", "archer"]


def make_players(count, seed):
    players = []
    for i in range(count):
        seed = (seed * 48271) % 2147483647
        player = {
            "name": "p" + str(seed % 9973),
            "team": TEAMS[seed % len(TEAMS)],
            "role": CLASSES[(seed >> 4) % len(CLASSES)],
            "score": seed % 5000,
            "level": 1 + (seed >> 3) % 60,
            "id": i,
        }
        players.append(player)
    return players


def play_round(players, round_number):
    for player in players:
        bonus = (player["id"] * 7 + round_number * 13) % 100
        if player["role"] == "mage":
            bonus *= 2
        player["score"] = player["score"] + bonus - 50
        if bonus > 90:
            player["level"] += 1


def standings(players):
    ordered = sorted(players, key=lambda p: (p["team"], -p["score"], p["name"], p["id"]))
    groups = {}
    for player in ordered:
        team = player["team"]
        if team not in groups:
            groups[team] = []
        groups[team].append(player)
    lines = []
    for team in TEAMS:
        members = groups.get(team, [])
        best = members[:3]
        for rank, player in enumerate(best):
            lines.append("%s #%d %-6s %5d lv%d" % (team, rank + 1, player["name"], player["score"], player["level"]))
    return lines


def veterans(players):
    by_level = sorted(players, key=lambda p: p["level"], reverse=True)
    top = []
    for player in by_level:
        if len(top) >= 10:
            break
        if player["role"] != "rogue":
            top.append(player["id"])
    return top


def main():
    players = make_players(3000, 2718)
    check = 0
    last = []
    for round_number in range(25):
        play_round(players, round_number)
        last = standings(players)
        for line in last:
            check = (check * 131 + len(line)) % 1000003
        vets = veterans(players)
        check = (check + sum(vets)) % 1000003
        names = sorted([p["name"] for p in players if p["score"] > 4000])
        check = (check + len(names) + (len(names[0]) if names else 0)) % 1000003
    for line in last[:6]:
        print(line)
    by_role = {}
    for player in players:
        by_role[player["role"]] = by_role.get(player["role"], 0) + player["score"]
    for role in CLASSES:
        print(f"{role}: {by_role[role]}")
    print("checksum", check)


main()
