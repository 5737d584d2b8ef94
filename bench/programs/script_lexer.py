# ticks: tick:15 finish
# A lexer over a game's own script: keywords, names, numbers, quoted strings,
# comments and one- and two-character operators, with the tokens of each kind
# and the uses of each name counted in dicts, as an editor's outline would.

LINES = [
    "def update(player, world):",
    "    # keep the player on the map and chase it",
    "    speed = player.speed * 2 + 1",
    "    if player.x >= world.width - 16 and not player.jumping:",
    "        player.x -= speed",
    "    elif player.y <= 0 or player.hp != 100:",
    "        player.say(\"ouch\", 3)",
    "    for enemy in world.all(\"enemy\"):",
    "        if enemy.hp == 0:",
    "            continue",
    "        enemy.x += (player.x - enemy.x) // 8",
    "    return score + 1250",
]
KEYWORDS = {"def": 0, "if": 0, "elif": 0, "else": 0, "for": 0, "in": 0, "and": 0,
            "or": 0, "not": 0, "return": 0, "continue": 0}
PAIRS = ["==", "!=", "<=", ">=", "+=", "-=", "//"]
kinds = {}
names = {}
number_total = 0
string_letters = 0
line_total = 0


def make_source(copies):
    out = []
    for copy in range(copies):
        for line in LINES:
            out.append(line.replace("player", "player" + str(copy % 7)))
        out.append("")
    return "\n".join(out)


SOURCE = make_source(60)


def bump(kind):
    kinds[kind] = kinds.get(kind, 0) + 1


def lex(text):
    global number_total, string_letters, line_total
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == " ":
            i += 1
        elif c == "\n":
            line_total += 1
            i += 1
        elif c == "#":
            j = text.find("\n", i)
            if j < 0:
                j = n
            bump("comment")
            i = j
        elif c.isalpha() or c == "_":
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if word in KEYWORDS:
                KEYWORDS[word] += 1
                bump("keyword")
            else:
                names[word] = names.get(word, 0) + 1
                bump("name")
            i = j
        elif c.isdigit():
            j = i + 1
            while j < n and text[j].isdigit():
                j += 1
            number_total += int(text[i:j])
            bump("number")
            i = j
        elif c == '"':
            j = text.find('"', i + 1)
            string_letters += j - i - 1
            bump("string")
            i = j + 1
        else:
            width = 1
            for pair in PAIRS:
                if text.startswith(pair, i):
                    width = 2
                    break
            bump("operator" if width == 2 else "punctuation")
            i += width


def tick():
    lex(SOURCE)


def finish():
    total = 0
    for kind in sorted(kinds):
        total = total * 7 + kinds[kind]
    for word in sorted(names):
        total = (total * 31 + len(word) * names[word]) % 1000000007
    for word in sorted(KEYWORDS):
        total += KEYWORDS[word]
    print("checksum", total, number_total, string_letters, line_total)
