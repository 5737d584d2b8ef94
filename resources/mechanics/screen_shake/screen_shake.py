"""Screen shake: a jolt of the view for hits and explosions, with a flash if wanted."""

STRENGTH: tune(1, 12) = 4  # Shake strength
FRAMES: tune(2, 30) = 10  # Shake frames
FLASH: tune() = False  # Flash the screen white as well


def _camera():
    # The game's own camera when it has one, else a still one in the middle of the screen.
    for e in world.all("camera"):
        return e
    return world.spawn(name="shake_camera", camera=Camera(), x=screen.width / 2, y=screen.height / 2)


def shake(power=1.0):
    """Shakes the view; power 2 shakes it twice as far."""
    camera = _camera()
    camera.camera.shake(STRENGTH * power, duration=FRAMES)
    if FLASH:
        camera.camera.flash(Color(1, 1, 1), duration=FRAMES)
