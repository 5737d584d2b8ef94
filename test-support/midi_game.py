"""A game whose only sound is a General MIDI song, for the players' export tests:
an organ chord held over a drum beat on MIDI channel 10, so its export carries the
instruments for program 19 and the drum kit, and any sound the player makes is the
song's."""

import os
import struct

TICKS_PER_BEAT = 480
ORGAN = 19
BEATS = 8
CHORD = (60, 64, 67)
KICK, HAT = 36, 42
DRUM_CHANNEL = 9

MAIN_PY = '''def start():
    world.spawn(name="tune", music=Music("theme", loop=True))


def update():
    pass
'''

SETTINGS = '{"name": "Organ Tune", "experimental": {"runtime": "tavlo-script"}}\n'


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def song():
    events = [(0, bytes([0xC0, ORGAN]))]
    events += [(0, bytes([0x90, key, 100])) for key in CHORD]
    for beat in range(BEATS):
        at = beat * TICKS_PER_BEAT
        events.append((at, bytes([0x90 | DRUM_CHANNEL, KICK if beat % 2 == 0 else HAT, 110])))
        events.append((at + TICKS_PER_BEAT // 2, bytes([0x80 | DRUM_CHANNEL, KICK if beat % 2 == 0 else HAT, 0])))
    events += [(BEATS * TICKS_PER_BEAT, bytes([0x80, key, 0])) for key in CHORD]
    track, now = b"", 0
    for at, message in sorted(events, key=lambda event: event[0]):
        track += variable_length(at - now) + message
        now = at
    track += variable_length(0) + b"\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT) +
            b"MTrk" + struct.pack(">I", len(track)) + track)


def write_midi_game(folder):
    """Writes the game's project folder (made if missing) and returns it."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "main.py"), "w") as out:
        out.write(MAIN_PY)
    with open(os.path.join(folder, "settings.tavloproj"), "w") as out:
        out.write(SETTINGS)
    with open(os.path.join(folder, "theme.mid"), "wb") as out:
        out.write(song())
    return folder
