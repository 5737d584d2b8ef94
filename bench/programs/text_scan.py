# ticks: tick:50 finish
# A settings text scanned as a user's tool reads one: lines split apart,
# comments cut with `find`, keys and values `strip`ped, each value walked one
# character at a time, quoted words `replace`d and `upper`ed, and a report
# built with both `%` formatting and f-strings, then hashed character by
# character. Each tick makes and scans a text of its own.

NAMES = ["speed", "jump", "gravity", "title", "music", "level", "lives", "color"]
LINES_PER_TICK = 800
seed = 2024


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def make_line():
    name = NAMES[next_random(len(NAMES))]
    kind = next_random(3)
    if kind == 0:
        value = str(next_random(1000))
    elif kind == 1:
        value = "'" + NAMES[next_random(len(NAMES))] + "_" + str(next_random(50)) + "'"
    else:
        value = "%d.%d" % (next_random(100), next_random(10))
    comment = ""
    if next_random(3) == 0:
        comment = "  # note " + str(next_random(9))
    return "  " + name + " = " + value + comment


comments = 0
quoted = 0
digit_total = 0
letter_total = 0
summary_length = 0
h = 0


def tick():
    global comments, quoted, digit_total, letter_total, summary_length, h
    lines = []
    for _ in range(LINES_PER_TICK):
        lines.append(make_line())
    text = "\n".join(lines)
    report = []
    for line in text.split("\n"):
        hash_at = line.find("#")
        if hash_at >= 0:
            line = line[:hash_at]
            comments += 1
        line = line.strip()
        equals_at = line.find("=")
        key = line[:equals_at].strip()
        value = line[equals_at + 1:].strip()
        digits = 0
        letters = 0
        for c in value:
            if c.isdigit():
                digits += 1
            elif c.isalpha():
                letters += 1
        digit_total += digits
        letter_total += letters
        if value.startswith("'"):
            value = value.replace("'", "").upper()
            quoted += 1
        ratio = digits / (len(value) + 1)
        report.append(f"{key}:{value}:{digits}:{ratio:.3f}")
        report.append("%s=%d/%d" % (key, digits, letters))
    summary = ";".join(report)
    summary_length += len(summary)
    for c in summary:
        h = (h * 31 + ord(c)) % 1000000007


def finish():
    print("checksum", comments, quoted, digit_total, letter_total, summary_length, h)
