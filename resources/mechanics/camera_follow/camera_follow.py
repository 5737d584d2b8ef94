"""Camera follow: the view follows an entity, only once it leaves a box in the middle of the screen."""

ZONE_WIDTH: tune(0, 160, step=4) = 48  # Dead zone width
ZONE_HEIGHT: tune(0, 120, step=4) = 32  # Dead zone height
SMOOTH: tune(0, 0.95, step=0.05) = 0.8  # Camera smoothing
KEEP_INSIDE: tune() = True  # Never show past the edges of the world

followed = ""
world_width = 0
world_height = 0


def follow(name):
    """Makes the camera follow the entity with that name; the camera is made the first time."""
    global followed
    followed = name
    if world.get("follow_camera") is None:
        target = world.get(name)
        x = target.x if target is not None else screen.width / 2
        y = target.y if target is not None else screen.height / 2
        world.spawn(name="follow_camera", camera=Camera(), x=x, y=y)


def set_world_size(width, height):
    """The size of the world in pixels, so the camera stops at its edges."""
    global world_width, world_height
    world_width = width
    world_height = height


def _chase(camera, target, half):
    # How far the target stands outside the dead zone, and no further.
    gap = target - camera
    if gap > half:
        return (gap - half) * (1 - SMOOTH)
    if gap < -half:
        return (gap + half) * (1 - SMOOTH)
    return 0.0


def update():
    camera = world.get("follow_camera")
    target = world.get(followed)
    if camera is None or target is None:
        return
    camera.x = camera.x + _chase(camera.x, target.x, ZONE_WIDTH / 2)
    camera.y = camera.y + _chase(camera.y, target.y, ZONE_HEIGHT / 2)
    if KEEP_INSIDE and world_width > 0 and world_height > 0:
        camera.x = min(max(camera.x, screen.width / 2), max(world_width - screen.width / 2, screen.width / 2))
        camera.y = min(max(camera.y, screen.height / 2), max(world_height - screen.height / 2, screen.height / 2))
