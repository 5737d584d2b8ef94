"""Items fall from the top at random places; each is removed below the screen."""


def start():
    random.seed(3)


def update():
    if time.frame % 10 == 0:
        world.spawn(shape=Rect(6, 6, fill=Color(0.9, 0.9, 0.4)), x=random.uniform(0, screen.width), y=-6,
                    falling={"speed": random.uniform(1, 4)})
    for item in world.all("falling"):
        item.y += item.falling.speed
        if item.y > screen.height:
            world.destroy(item)
