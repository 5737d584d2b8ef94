# Every tick rebuilds nested containers in the module's globals and trims what
# it keeps, so that what a tick replaces must be freed for the heap to stay flat.
state = {}
trail = []
ticks = 0


def tick():
    global ticks
    ticks += 1
    grid = []
    for i in range(3):
        grid.append([i, (i, "x" + str(ticks)), {"k": [i, ticks]}])
    state["grid"] = grid
    state["pair"] = (1.5, ticks * 0.5)
    state["tags"] = {"a", str(ticks % 3)}
    trail[0:0] = [grid[0]]
    del trail[3:]
    state["text"] = repr(grid[2][2])
    state["gone"] = [ticks]
    del state["gone"]
    first, *rest = grid
    state["rest"] = rest[::-1]
    state["first"] = first[1][1:]
    if ticks % 100 == 0:
        print(ticks, len(trail), state["text"], state["pair"], state["first"], state["rest"][0][0])
