"""The player's sample game: a gem that the arrow keys move and the space bar
makes chime, a title in the built-in font, a looping synth song (the build
writes theme.music.mid; theme.music.json picks its instruments), and the render
effects that settings.tavloproj turns on."""

SPEED = 2
LEFT = 0
TOP = 0
RIGHT = 304
BOTTOM = 164
MUSIC_VOLUME = 0.5


def start():
    world.spawn(name="gem", sprite=Sprite("gem"), x=152, y=82)
    world.spawn(name="title", text=Text("Tavlo", color=Color(1.0, 0.85, 0.4)), x=8, y=8)
    world.spawn(name="hint", text=Text("arrows move, space chimes"), x=8, y=166)
    world.spawn(name="music", music=Music("theme", loop=True, volume=MUSIC_VOLUME))


def update():
    gem = world.get("gem")
    keys = input.keyboard
    if keys.left.down and gem.x > LEFT:
        gem.x = gem.x - SPEED
    if keys.right.down and gem.x < RIGHT:
        gem.x = gem.x + SPEED
    if keys.up.down and gem.y > TOP:
        gem.y = gem.y - SPEED
    if keys.down.down and gem.y < BOTTOM:
        gem.y = gem.y + SPEED
    if keys.space.pressed:
        gem.sound = Sound("chime")
