"""Three overlapping cards; clicking one raises its layer above the others."""

top = 3


def start():
    colors = [Color(1.0, 0.4, 0.4), Color(0.4, 1.0, 0.4), Color(0.4, 0.6, 1.0)]
    for i in range(3):
        world.spawn(shape=Rect(80, 60, fill=colors[i], stroke=Color(1, 1, 1)), x=90 + i * 30, y=50 + i * 15,
                    layer=i + 1, card=True)


def update():
    global top
    mouse = input.mouse
    if mouse.left.pressed:
        cards = world.pick(mouse.pos.x, mouse.pos.y, "card")
        if len(cards) > 0:
            best = cards[0]
            for card in cards:
                if card.layer > best.layer:
                    best = card
            top += 1
            best.layer = top
