# A hand-written scanner over a game's script text: a while loop walks the text
# by index one character at a time, small helpers test character classes,
# names are built up with +=, and tokens are (kind, text, line) tuples.

KEYWORDS = ["if", "elif", "else", "while", "for", "def", "return", "and", "or", "not", "in", "let"]
OPERATORS = "+-*/%<>=!(),:[]{}."
TWO_CHAR = ["==", "!=", "<=", ">=", "+=", "-=", "->"]


def make_source(count):
    lines = []
    for i in range(count):
        n = i % 8
        if n == 0:
            lines.append(f"def update_{i}(dt, speed):")
        elif n == 1:
            lines.append(f"    let x{i % 50} = x{i % 50} + speed * dt  # move right")
        elif n == 2:
            lines.append("    if hp <= 0 and not dead: return \"dead\"")
        elif n == 3:
            lines.append(f"    score += {i * 13} % 1000")
        elif n == 4:
            lines.append(f"    for e in enemies: e.hit({i}, 'fire', {i % 9}.5)")
        elif n == 5:
            lines.append("    while timer >= 0.25: timer -= 0.25")
        elif n == 6:
            lines.append(f"    items[{i % 10}] = {{\"name\": \"sword{i % 30}\", \"dmg\": {i % 17}}}")
        else:
            lines.append("    elif state != \"idle\" -> wait(1) ? # odd")
    return "\n".join(lines) + "\n"


def is_name_start(ch):
    return ch.isalpha() or ch == "_"


def is_name_char(ch):
    return ch.isalnum() or ch == "_"


def tokenize(text):
    tokens = []
    i = 0
    n = len(text)
    line = 1
    while i < n:
        ch = text[i]
        if ch == "\n":
            tokens.append(("newline", "", line))
            line += 1
            i += 1
        elif ch == " " or ch == "\t":
            i += 1
        elif ch == "#":
            while i < n and text[i] != "\n":
                i += 1
        elif is_name_start(ch):
            word = ""
            while i < n and is_name_char(text[i]):
                word += text[i]
                i += 1
            if word in KEYWORDS:
                tokens.append(("keyword", word, line))
            else:
                tokens.append(("name", word, line))
        elif ch.isdigit():
            start = i
            while i < n and text[i].isdigit():
                i += 1
            if i + 1 < n and text[i] == "." and text[i + 1].isdigit():
                i += 1
                while i < n and text[i].isdigit():
                    i += 1
                tokens.append(("float", text[start:i], line))
            else:
                tokens.append(("int", text[start:i], line))
        elif ch == '"' or ch == "'":
            quote = ch
            i += 1
            start = i
            while i < n and text[i] != quote:
                i += 1
            tokens.append(("string", text[start:i], line))
            i += 1
        elif ch in OPERATORS:
            pair = text[i:i + 2]
            if pair in TWO_CHAR:
                tokens.append(("op", pair, line))
                i += 2
            else:
                tokens.append(("op", ch, line))
                i += 1
        else:
            tokens.append(("error", ch, line))
            i += 1
    return tokens


def summarize(tokens, kinds, names):
    total = 0
    for kind, text, line in tokens:
        kinds[kind] = kinds.get(kind, 0) + 1
        if kind == "name":
            names[text] = names.get(text, 0) + 1
        elif kind == "int":
            total += int(text) * (line % 7)
        elif kind == "string":
            total += len(text)
        elif kind == "error":
            total += ord(text) + line
    return total


def main():
    source = make_source(1600)
    kinds = {}
    names = {}
    total = 0
    for round_number in range(12):
        tokens = tokenize(source)
        total += summarize(tokens, kinds, names) + len(tokens) * round_number
    for kind in sorted(kinds):
        print(f"{kind:<8} {kinds[kind]:>7}")
    top = sorted(names.items(), key=lambda pair: (-pair[1], pair[0]))
    for name, count in top[:6]:
        print("%-10s %d" % (name, count))
    print("names", len(names), "checksum", total)


main()
