# Text layout for dialogue boxes: paragraphs wrapped to a width word by word,
# lines justified by spreading spaces, centred titles, numbered lines made with
# str.format, a padded table with ljust/rjust, and each box built with += and
# "".join before a checksum over its characters.

SPEAKERS = ["Ayla", "Borin", "Cress", "Dunmore"]
PHRASES = ["the road north is closed", "bring me three wolf pelts", "have you seen my cat",
           "the mayor wants a word", "gold for your trouble", "beware the old mill at night",
           "we sail at dawn", "this sword was my father's", "the well has run dry",
           "keep your voice down"]


def make_paragraph(index):
    words = []
    for k in range(12 + index % 17):
        phrase = PHRASES[(index * 3 + k) % len(PHRASES)]
        words.append(phrase.split()[k % len(phrase.split())])
    text = " ".join(words)
    return text[0].upper() + text[1:] + "."


def wrap(text, width):
    lines = []
    current = ""
    for word in text.split(" "):
        if current == "":
            current = word
        elif len(current) + 1 + len(word) <= width:
            current += " " + word
        else:
            lines.append(current)
            current = word
    if current:
        lines.append(current)
    return lines


def justify(line, width):
    words = line.split()
    if len(words) < 2:
        return line
    gaps = len(words) - 1
    spaces = width - sum(len(w) for w in words)
    out = ""
    for i, word in enumerate(words):
        out += word
        if i < gaps:
            out += " " * (spaces // gaps + (1 if i < spaces % gaps else 0))
    return out


def box(title, text, width):
    inner = width - 4
    parts = ["+" + "-" * (width - 2) + "+\n"]
    parts.append("| " + title.center(inner) + " |\n")
    lines = wrap(text, inner - 4)
    for number, line in enumerate(lines, 1):
        body = justify(line, inner - 4) if number < len(lines) else line
        parts.append("| {:>2}. {} |\n".format(number, body.ljust(inner - 4)))
    parts.append("+" + "-" * (width - 2) + "+\n")
    return "".join(parts)


def table(rows):
    out = []
    for name, gold, level in rows:
        out.append(name.ljust(10, ".") + str(gold).rjust(6) + f"  lv {level:02d}")
    return "\n".join(out)


def main():
    check = 0
    lines = 0
    first = ""
    for i in range(4000):
        speaker = SPEAKERS[i % len(SPEAKERS)]
        title = "%s says (%d)" % (speaker, i)
        text = box(title, make_paragraph(i), 34 + i % 12)
        if i == 7:
            first = text
        lines += text.count("\n")
        for ch in text:
            check = (check * 33 + ord(ch)) & 0xFFFFFF
    rows = [(SPEAKERS[k % 4] + str(k), k * 37 % 1000, k % 30) for k in range(8)]
    print(first, end="")
    print(table(rows))
    print("lines", lines, "checksum", check)


main()
