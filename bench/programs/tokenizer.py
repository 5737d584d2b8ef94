# ticks: tick:90 finish
# A character-by-character tokenizer over generated source-like text: names,
# numbers, operators and quoted strings, read one character at a time the way a
# game's own little command language or save format would be read.

WORDS = ["let", "speed", "if", "else", "while", "return", "player", "enemy", "x", "y", "tile_map", "jump2"]
OPERATORS = "+-*/=<>()[]{},;:"
seed = 12345
word_count = 0
word_letters = 0
number_count = 0
number_total = 0
operator_count = 0
string_count = 0
string_letters = 0
line_count = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return seed % limit


def make_text(pieces):
    parts = []
    for _ in range(pieces):
        kind = next_random(5)
        if kind <= 1:
            parts.append(WORDS[next_random(len(WORDS))])
        elif kind == 2:
            parts.append(str(next_random(100000)))
        elif kind == 3:
            parts.append(OPERATORS[next_random(len(OPERATORS))])
        else:
            parts.append('"' + WORDS[next_random(len(WORDS))] + " " + str(next_random(10)) + '"')
        parts.append(" " if next_random(4) > 0 else "\n")
    return "".join(parts)


def tokenize(text):
    global word_count, word_letters, number_count, number_total
    global operator_count, string_count, string_letters, line_count
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == " ":
            i += 1
        elif c == "\n":
            line_count += 1
            i += 1
        elif c.isalpha() or c == "_":
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word_count += 1
            word_letters += j - i
            i = j
        elif c.isdigit():
            value = 0
            while i < n and text[i].isdigit():
                value = value * 10 + ord(text[i]) - 48
                i += 1
            number_count += 1
            number_total += value
        elif c == '"':
            j = i + 1
            while text[j] != '"':
                j += 1
            string_count += 1
            string_letters += j - i - 1
            i = j + 1
        else:
            operator_count += 1
            i += 1


def tick():
    tokenize(make_text(3000))


def finish():
    print("checksum", word_count, word_letters, number_count, number_total,
          operator_count, string_count, string_letters, line_count)
