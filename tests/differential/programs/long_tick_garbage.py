# One long run that makes far more than it keeps: texts, tuples, lists and dicts
# made and dropped on every turn, while loops over a dict with removed keys, over
# a text, over a list and over a dict's items are half way through, inside
# closures that hold lists of their own and inside recursive calls. What it
# keeps must come through every clean-up of what it dropped as it was.


def make_log():
    entries = []

    def add(kind, value):
        entries.append((kind, value))
        if len(entries) > 40:
            del entries[:20]
        return len(entries)

    def total():
        return sum(value for _, value in entries)

    return add, total


def depth_sum(node):
    if not node:
        return 0
    name, children = node
    return len(name) + sum(depth_sum(child) for child in children)


def tree(level, tag):
    if level == 0:
        return None
    kids = [tree(level - 1, tag + str(i)) for i in range(2)]
    return ("n" + tag, [k for k in kids if k])


def churn(seed):
    words = {}
    for i in range(30):
        words["w%d_%d" % (seed % 7, i)] = [i, str(i * seed), (i, seed)]
    for i in range(0, 30, 3):
        del words["w%d_%d" % (seed % 7, i)]
    return words


def main():
    add, total = make_log()
    keep = {}
    seen = set()
    order = []
    text = "the quick brown fox jumps over the lazy dog " * 4
    for turn in range(2500):
        words = churn(turn)
        n = 0
        for key in words:
            # Garbage made inside the loop over a dict with removed entries.
            piece = (key + ":" + str(turn)) * 3
            n += len(piece) % 5
        for ch in text[turn % 7:turn % 7 + 24]:
            n += ord(ch) % 3
            scratch = [ch] * 20
            n += len(scratch) // 20
        for k, v in churn(turn + 1).items():
            n += v[0]
        add("turn", n % 101)
        if turn % 50 == 0:
            keep[(turn, "mark")] = [depth_sum(tree(5, str(turn % 3))), text[turn % 11:turn % 11 + 5]]
            seen.add(turn % 13)
            order.append(sorted(words, key=lambda w: (len(w), w))[:2])
    print("log", total())
    print("kept", len(keep), sorted(keep.items())[:3])
    print("seen", sorted(seen))
    print("order", order[:2], order[-1])


main()
