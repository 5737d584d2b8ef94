"""A lamp that is off, warms up, glows and cools down again, one state after another."""

COLOURS = {"off": Color(0.2, 0.2, 0.25), "warm": Color(0.8, 0.5, 0.2), "glow": Color(1, 0.95, 0.6),
           "cool": Color(0.6, 0.4, 0.3)}
NEXT = {"off": "warm", "warm": "glow", "glow": "cool", "cool": "off"}


def start():
    world.spawn(name="lamp", x=160, y=90, machine=state_machine.machine("off"))


def update():
    lamp = world.get("lamp")
    state = state_machine.state_of(lamp)
    if state_machine.frames_in(lamp) >= 20 or input.keyboard.space.pressed:
        state_machine.go(lamp, NEXT[state])
    draw.circle(160, 90, 30, fill=COLOURS[state])
