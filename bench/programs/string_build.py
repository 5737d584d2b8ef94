# ticks: tick:60 finish
# Text built from many small pieces, as a game builds its HUD lines, save files
# and debug dumps: f-strings with widths and precisions, `join` over short
# lists, `str()` of numbers and `+` of short strings, each frame's lines joined
# into one text.

FRAMES_PER_TICK = 50
ENTITIES = 24
KINDS = ["orc", "elf", "imp", "bat", "rat"]
seed = 777


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


total_length = 0
h = 0
frame = 0


def tick():
    global total_length, h, frame
    for _ in range(FRAMES_PER_TICK):
        lines = []
        for e in range(ENTITIES):
            kind = KINDS[next_random(len(KINDS))]
            x = next_random(6400) / 10.0
            y = next_random(4800) / 10.0
            hp = next_random(100)
            tags = [kind, str(hp), "e" + str(e)]
            lines.append(f"{frame:05d} {kind:>4} x={x:7.1f} y={y:.2f} hp={hp:3d} [{','.join(tags)}]")
        text = "\n".join(lines)
        total_length += len(text)
        h = (h * 131 + len(text) + ord(text[len(text) // 2])) % 1000000007
        frame += 1


def finish():
    print("checksum", total_length, h)
