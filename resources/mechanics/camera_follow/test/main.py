"""A rover drives across a field three screens wide; the camera keeps up."""


def start():
    for i in range(30):
        world.spawn(shape=Rect(4, 40 + (i * 37) % 60, fill=Color(0.3, 0.5, 0.35)), x=i * 32, y=120)
    world.spawn(shape=Rect(960, 4, fill=Color(0.5, 0.4, 0.3)), x=0, y=160)
    world.spawn(name="rover", shape=Rect(12, 10, fill=Color(1, 0.8, 0.2)), x=40, y=140, layer=2)
    camera_follow.set_world_size(960, 180)
    camera_follow.follow("rover")


def update():
    rover = world.get("rover")
    keys = input.keyboard
    if keys.right.down:
        rover.x = min(rover.x + 3, 948)
    if keys.left.down:
        rover.x = max(rover.x - 3, 0)
