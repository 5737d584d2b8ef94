# ticks: tick:400 finish
# A game's timer queue: event records (dicts) in a binary heap ordered by due
# tick and then by the order they were scheduled, popped when due and handled
# by kind, each handler scheduling what follows from it.

KINDS = ["spawn", "move", "attack", "heal", "expire"]
DELAYS = {"spawn": 7, "move": 2, "attack": 3, "heal": 5, "expire": 11}
queue = []
handled = {}
seq = 0
now = 0
seed = 31337
checksum = 0


def next_random(limit):
    global seed
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed // 65536) % limit


def earlier(a, b):
    if a["due"] != b["due"]:
        return a["due"] < b["due"]
    return a["seq"] < b["seq"]


def schedule(kind, target, delay):
    global seq
    seq += 1
    record = {"due": now + delay, "seq": seq, "kind": kind, "target": target}
    queue.append(record)
    i = len(queue) - 1
    while i > 0:
        parent = (i - 1) // 2
        if not earlier(record, queue[parent]):
            break
        queue[i] = queue[parent]
        i = parent
    queue[i] = record


def pop():
    top = queue[0]
    last = queue.pop()
    count = len(queue)
    if count > 0:
        i = 0
        while True:
            child = 2 * i + 1
            if child >= count:
                break
            if child + 1 < count and earlier(queue[child + 1], queue[child]):
                child += 1
            if not earlier(queue[child], last):
                break
            queue[i] = queue[child]
            i = child
        queue[i] = last
    return top


def handle(record):
    global checksum
    kind = record["kind"]
    handled[kind] = handled.get(kind, 0) + 1
    checksum = (checksum * 31 + record["seq"] * (len(kind) + record["target"])) % 1000000007
    if kind == "spawn":
        schedule("move", record["target"], DELAYS["move"])
        schedule("expire", record["target"], DELAYS["expire"] + next_random(20))
    elif kind == "move":
        if next_random(3) == 0:
            schedule("attack", record["target"], DELAYS["attack"])
        elif next_random(4) != 0:
            schedule("move", record["target"], DELAYS["move"])
    elif kind == "attack":
        schedule("heal", next_random(100), DELAYS["heal"])


def tick():
    global now
    for _ in range(40):
        schedule("spawn", next_random(100), next_random(DELAYS["spawn"]))
    while queue and queue[0]["due"] <= now:
        handle(pop())
    now += 1


def finish():
    total = 0
    for kind in KINDS:
        total = total * 1000 + handled.get(kind, 0)
    print("checksum", checksum, total, len(queue), seq)
