"""A stepper in a small maze."""

MAZE = ["####################",
        "#......#...........#",
        "#.####.#.#########.#",
        "#.#....#.........#.#",
        "#.#.######.#####.#.#",
        "#...#......#.....#.#",
        "###.#.######.#####.#",
        "#...#........#.....#",
        "#.######.###.#.###.#",
        "#..................#",
        "####################"]


def start():
    for row, line in enumerate(MAZE):
        for column, cell in enumerate(line):
            if cell == "#":
                grid_move.block(column, row)
                world.spawn(shape=Rect(15, 15, fill=Color(0.3, 0.35, 0.55)), x=column * 16, y=row * 16)
    hero = world.spawn(name="hero", shape=Rect(12, 12, fill=Color(1, 0.8, 0.3)), x=0, y=0,
                       stepper=grid_move.stepper(1, 1))
    grid_move.place(hero)
