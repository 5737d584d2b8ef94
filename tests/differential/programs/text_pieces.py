# Words cut from text (split pieces, slices, stripped and case-folded words)
# used as dict keys and compared with the code's own literals, searches from a
# start index, and sorts and maps through key functions.

t = "a+=b == c"
print(t.startswith("+=", 1), t.startswith("+=", 2), t.startswith("", 9), t.startswith("", 10))
print(t.startswith("c", -1), t.startswith("a", -99), t.startswith("é"), t.startswith(("x", "b"), 3))
print(t.find("=", 3), t.find("=", -4), t.find("", 9), t.find("", 10), t.find("z"), t.find("é"), t.find("=", 2, 4))
print("hé+=x".find("+=", 1), "hé+=x".startswith("+=", 2), "hé+=x".find("x", -1))

w = "..Hi, you!!"
print(repr(w.strip(".!")), repr(w.lstrip(".")), repr(w.rstrip("!")), repr(w.strip()), w.strip("xyz") is w)
print(repr("  a b \t\n".strip()), repr(" x ".lstrip(None)), repr(" x ".rstrip()), repr("aaa".strip("a")))
print(repr("hé!".strip("!")), repr("abé".strip("éb")), repr("abc".strip("éc")), repr("\x1c x\x1f".strip()))

long = "The Quick Brown Fox Jumps Over The Lazy Dog"
print("The".lower(), "the".upper(), long.lower(), long.upper(), repr("".lower()), "Hé".upper(), "A1_b".lower())

counts = {}
for line in ["the knight, the Dragon!", "THE end.", "  the   end  ", "knight-errant rides"]:
    for word in line.split():
        word = word.strip(".,!").lower()
        counts[word] = counts.get(word, 0) + 1
print(counts)
print(counts["the"], "end" in counts, "End" in counts, counts.get("knight"))
names = sorted(counts)
print(names, sorted(names, key=lambda k: -counts[k]), sorted(names, key=lambda k: (counts[k], k), reverse=True))
print([k for k in names if k[0:3] == "the"], [k[1:] for k in names], "knight-errant"[:6] in counts)

source = "def update(player): return player.x + 1250"
kinds = {"def": 0, "return": 0}
i = 0
found = []
while i < len(source):
    if source[i].isalpha():
        j = i + 1
        while j < len(source) and (source[j].isalnum() or source[j] == "_"):
            j += 1
        word = source[i:j]
        if word in kinds:
            kinds[word] += 1
        else:
            found.append(word)
        i = j
    else:
        i += 1
print(kinds, found)

print(list(map(lambda x: x * 2, [1, 2, 3])), list(filter(lambda x: x % 2, range(7))))
print(sorted([3, 1, 2], key=lambda x, y=10: y - x), sorted(["bb", "a", "ccc"], key=len))

# Cut words of every shareable length that differ from each other in a single
# byte, at the start, the middle or the end: each must stay its own word.
for n in range(1, 26):
    base = "abcdefghijklmnopqrstuvwxy"[:n]
    variants = [base]
    for at in sorted({0, n // 2, n - 1, min(n - 1, 8), min(n - 1, 15)}):
        variants.append(base[:at] + "Z" + base[at + 1:])
    words = " ".join(variants + variants[::-1]).split()
    counts = {}
    for w in words:
        counts[w] = counts.get(w, 0) + 1
    print(n, len(counts), sorted(counts.items()), words[0] == words[-1], words[1] == words[0])

# Splits into about as many pieces as a split keeps aside before it needs a
# vector, and past them: by whitespace and by a separator, from either end,
# with and without a limit.
for n in (31, 32, 33, 34, 70):
    line = " ".join("w%d" % i for i in range(n))
    print(n, len(line.split()), line.split()[-1], line.split(" ")[30:34], line.rsplit(" ", 40)[:2],
          line.split(None, 33)[-1][:8], "é ".join(line.split()).split("é ")[-2:], line.rsplit(" ")[-3:],
          len(line.split("w")), (line + "  ").split()[-1])

# Words folded to the case they are already in, and counted under the fold.
for w in ["knight", "KNIGHT", "Knight", "k", "x1_y", "é", "ab" * 13]:
    lowered = w.lower()
    counts = {lowered: 1}
    counts[w.lower()] = counts.get(w.lower(), 0) + 1
    print(lowered, lowered.upper(), lowered == w, lowered.lower() == lowered, counts, w.upper().upper() == w.upper())
