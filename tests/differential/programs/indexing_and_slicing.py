# Indexing and slicing of every sequence, dict order, slice assignment and deletion.
xs = [0, 1, 2, 3, 4, 5]
print(xs[0], xs[-1], xs[-6], xs[True])
print(xs[::-1], xs[1:], xs[:-2], xs[1:5:2], xs[5:1:-2], xs[-100:100], xs[100:-100:-1])
print(xs[::2], xs[::-2], xs[4::-1], xs[:2:-1], xs[3:3], xs[5:0])
t = (0, 1, 2, 3, 4, 5)
print(t[1:], t[::-2], t[2:2], t[-2])
s = "aé€𝄞bc"
print(s[1], s[3], s[-1], len(s))
print(s[::-1], s[1:4], s[1::2], s[-3:], s[::-2], s[2:-1])
print("abcdef"[-2:0:-1], "abcdef"[1:4])
r = range(10, 0, -3)
print(r[1], r[-1], r[0])
d = {"b": 1, 1: "int", "a": 2}
print(d["b"], d[1.0], d[True])
d["b"] = 10
print(d)
del d["b"]
d["b"] = 11
print(d)
ys = [0, 1, 2, 3, 4, 5]
ys[1:3] = "ab"
print(ys)
ys[2:2] = (7, 8, 9)
print(ys)
ys[-2:] = [9, 9, 9, 9]
print(ys)
ys[:] = range(3)
print(ys)
zs = [1, 2]
zs[1:1] = zs
print(zs)
zs[0] = [zs[1]]
zs[-1] = "end"
print(zs)
for index in [0, -1, True]:
    ws = [0, 1, 2, 3, 4, 5]
    del ws[index]
    print(ws)
ws = [0, 1, 2, 3, 4, 5]
del ws[::2]
print(ws)
ws = [0, 1, 2, 3, 4, 5]
del ws[::-2]
print(ws)
ws = [0, 1, 2, 3, 4, 5]
del ws[4:0:-3]
print(ws)
ws = [0, 1, 2, 3, 4, 5]
del ws[1:3]
print(ws)
p = (1.5, 2.5)
print(p[0], p[-1], p[::-1], p[1:])
q = (0.1, 2.0)
print(q, q[0], q[1])
u = (0.1 + 0.2, 1.0)
print(u, u[0])


# The same inside a function, whose lists are the tick's own: pancake flips
# that reverse a list's head in place, slices assigned from tuples, from
# pieces of the list and from the list itself, and negative literals.
def flips(perm):
    count = 0
    k = perm[0]
    while k:
        perm[:k + 1] = perm[k::-1]
        count += 1
        k = perm[0]
    return count, perm


def pieces(xs):
    ys = xs[:]
    ys[1:3] = (7, 8, 9)
    ys[-1:] = xs[::-2]
    ys[len(ys):] = ys
    ys[:2] = ys[-2:]
    ys[3:1] = [6]
    zs = ys[::-1][1:-1:2]
    t = tuple(xs)
    return ys, zs, t[::-1], t[-2::-2], xs[1:-1][::-1]


print(flips([1, 2, 3, 4, 0]), flips([3, 1, 4, 0, 2]), flips([1, 0]), flips([0, 1, 2]))
print(pieces([0, 1, 2, 3, 4, 5]), pieces([]))
x = 5
print(-x, -(-x), -0.0, -(0.0), -True, -2.5, [1, 2, 3][-1:-3:-1])
print(2.0 ** -1.5, 2 ** 0.5, 0.0 ** 2.5, (-2.0) ** 3, 1.5 ** x, x ** -1.0)


# Every kind of bound and step read from lists and tuples of the tick, and
# slices assigned pieces as long as themselves (turned round, from tuples),
# longer and shorter, into lists of the tick and into a lasting one.
def slice_table(n):
    xs = [i * 10 for i in range(n)]
    t = tuple(xs)
    bounds = [None, -100, -n - 1, -n, -3, -1, 0, 1, 2, n - 1, n, n + 5, 100]
    steps = [None, 1, 2, 3, -1, -2, -4, 9223372036854775807, -9223372036854775807 - 1]
    for c in steps:
        total = 0
        count = 0
        for a in bounds:
            for b in bounds:
                piece = xs[a:b:c]
                other = t[a:b:c]
                count += len(piece) + len(other)
                for i, v in enumerate(piece):
                    total += (i + 1) * v
                for i, v in enumerate(other):
                    total -= (i + 2) * v
        print(n, c, count, total)
    total = 0
    for a in bounds:
        for b in bounds:
            ys = xs[:]
            ys[a:b] = ys[a:b][::-1]
            zs = xs[:]
            zs[a:b] = tuple(zs[a:b])
            ws = xs[:]
            ws[a:b] = xs[a:b] + [7]
            vs = xs[:]
            vs[a:b] = xs[a:b][1:]
            kept[:] = xs
            kept[a:b] = xs[b:a:-1]
            for i, v in enumerate(ys + zs + ws + vs + kept):
                total += (i % 7 + 1) * v
    print(n, total, kept)


kept = []
for n in [0, 1, 2, 5]:
    slice_table(n)
