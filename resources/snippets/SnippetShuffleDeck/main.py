"""A shuffled deck: the same seed deals the same hand every run."""


def start():
    random.seed(42)
    deck = []
    for suit in ["S", "H", "D", "C"]:
        for rank in range(1, 14):
            deck.append(suit + str(rank))
    random.shuffle(deck)
    colors = [Color(1.0, 0.5, 0.5), Color(0.5, 1.0, 0.5), Color(0.5, 0.7, 1.0)]
    for i in range(5):
        world.spawn(text=Text(deck[i], color=random.choice(colors)), x=40 + i * 50, y=80)
    log("dealt " + ", ".join(deck[:5]))


def update():
    pass
