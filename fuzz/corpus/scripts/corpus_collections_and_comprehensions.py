"""Lists, dicts, sets and tuples, built and taken apart."""

scores = [3, 1, 4, 1, 5, 9, 2, 6]
names = {"ann": 1, "bob": 2, 'cy': 3,}
seen = {1, 2, 3}
empty_dict = {}
empty_list = []
pair = (1, 2)
single = (1,)
nothing = ()

first, *rest = scores
*init, last = scores
(p, q), r = pair, 3
[s, t] = pair

top = scores[:3]
tail = scores[3:]
every_other = scores[::2]
backwards = scores[::-1]
middle = scores[1:-1:1]
whole = scores[:]
grid = [[0] * 4 for _ in range(4)]
cell = grid[1][2]
grid[1][2] = 7

squares = [n * n for n in scores if n % 2 == 0]
pairs = [(i, j) for i in range(3) for j in range(i) if i != j]
lookup = {name: value * 2 for name, value in names.items()}
unique = {n for n in scores}
total = sum(n for n in scores if n > 2)
merged = {**names, "dee": 4}
joined = [*scores, *top]
nested = {"a": [1, 2, {"b": (3, 4)}]}

del scores[0], names["ann"]
scores.append(10)
scores.sort(key=lambda n: -n, reverse=True)
print(*scores, sep=", ")
