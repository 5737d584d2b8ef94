# ticks: tick:120 finish
# A word-count report: generated sentences split into words, folded to lower
# case and stripped of punctuation, counted in a dict, then the words ordered
# by count and by name and the top of the list formatted as a report.

WORDS = ["The", "knight", "rides", "north", "to", "the", "castle", "where", "a", "dragon",
         "sleeps", "under", "gold", "and", "old", "bones", "Quest", "log", "updated", "village",
         "merchant", "sells", "potions", "swords", "shields", "for", "coins", "night", "falls"]
MARKS = ["", "", "", ",", ".", "!"]
seed = 777
report_total = 0
top_total = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def make_text(lines):
    out = []
    for _ in range(lines):
        parts = []
        for _ in range(6 + next_random(8)):
            parts.append(WORDS[next_random(len(WORDS))] + MARKS[next_random(len(MARKS))])
        out.append(" ".join(parts))
    return out


TEXT = make_text(400)


def tick():
    global report_total, top_total
    counts = {}
    for line in TEXT:
        for word in line.split():
            word = word.strip(".,!").lower()
            if word:
                counts[word] = counts.get(word, 0) + 1
    by_name = sorted(counts)
    by_count = sorted(by_name, key=lambda w: -counts[w])
    lines = []
    for word in by_count[:12]:
        lines.append(f"{word:<10}{counts[word]:>6}")
        top_total += counts[word] * len(word)
    report = "\n".join(lines)
    report_total += len(report) + len(by_count[0]) + len(by_count[-1])


def finish():
    print("checksum", report_total, top_total)
