# Word frequencies over generated quest text: lines split into words, each word
# stripped of punctuation and folded to lower case, counted with
# dict.get(word, 0) + 1 beside letter and word-pair counts, and a report of the
# most common words built with format() and f-strings.

WORDS = ["the", "knight", "rode", "north", "to", "find", "a", "dragon", "and", "its",
         "gold", "but", "forest", "was", "dark", "cold", "wolves", "howled", "while",
         "Merlin", "watched", "from", "tower", "of", "glass", "Arthur", "drew", "sword",
         "castle", "gate", "opened", "slowly", "village", "fire", "burned", "night", "long",
         "quest", "ended", "in", "song", "river", "crossed", "bridge", "stone", "old"]
ENDINGS = [".", ",", "!", "?", ";", ""]
STOP = ["the", "a", "to", "and", "of", "in", "its", "but", "was", "from", "while"]


def make_text(lines, seed):
    out = []
    for i in range(lines):
        line = ""
        length = 6 + i % 9
        for j in range(length):
            seed = (seed * 1103515245 + 12345) % 2147483648
            word = WORDS[(seed >> 8) % len(WORDS)]
            if j == 0:
                word = word[0].upper() + word[1:]
            if j == length - 1 or seed % 11 == 0:
                word += ENDINGS[seed % len(ENDINGS)]
            if line:
                line += " "
            line += word
        out.append(line)
    return out


def count_words(lines, counts, letters, pairs):
    seen = 0
    for line in lines:
        previous = None
        for raw in line.split():
            word = raw.strip(".,!?;:").lower()
            if not word or word in STOP:
                previous = None
                continue
            seen += 1
            counts[word] = counts.get(word, 0) + 1
            for ch in word:
                letters[ch] = letters.get(ch, 0) + 1
            if previous is not None:
                key = previous + " " + word
                pairs[key] = pairs.get(key, 0) + 1
            previous = word
    return seen


def report(counts, total):
    rows = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
    lines = []
    for rank, (word, count) in enumerate(rows[:12], 1):
        share = 100.0 * count / total
        lines.append("{:>2}. {:<10} {:>6} {:5.2f}%".format(rank, word, count, share))
    longest = sorted(counts, key=lambda w: (-len(w), w))[:3]
    lines.append(f"longest: {', '.join(longest)}")
    return lines


def main():
    text = make_text(2500, 2024)
    counts = {}
    letters = {}
    pairs = {}
    total = 0
    for _ in range(8):
        total += count_words(text, counts, letters, pairs)
    for line in report(counts, total):
        print(line)
    vowels = sum(letters.get(v, 0) for v in "aeiou")
    common = sorted(pairs.items(), key=lambda item: (-item[1], item[0]))[0]
    print(f"words {total} distinct {len(counts)} vowels {vowels} pairs {len(pairs)}")
    print(f"top pair '{common[0]}' x{common[1]}")


main()
