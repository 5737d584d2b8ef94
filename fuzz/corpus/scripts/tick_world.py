entities = []
grid = {}
seen = set()
names = {}

def spawn(i):
    return {'id': i, 'pos': [i * 1.5, 0.0], 'tags': ('e', i)}

def tick():
    global entities
    n = len(entities)
    entities.append(spawn(n))
    if n % 3 == 0 and entities:
        entities.pop(0)
    for e in entities:
        e['pos'][1] += 0.5
        grid[(int(e['pos'][0]), n)] = e['id']
    names['k' + str(n)] = f"{n:>4}"
    seen.add(n % 5)
    seen.discard(0)
    entities[1:2] = [spawn(-1)]
    if len(grid) > 8:
        grid.clear()
    step = lambda x: x + n
    names['step'] = step
    print(n, len(entities), sorted(seen), step(1))
