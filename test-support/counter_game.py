"""A game that counts its starts and the presses of Space in its saved data, for
the players' export tests: it prints "count C presses P" when it starts (the
starts and presses its saves held, this start counted) and "pressed P" when
Space is pressed and the new count is saved, so a test reads from the lines
alone which saves a run found. The title and project id are the caller's, so
two games can share a title and differ in their id."""

import json
import os

MAIN_PY = '''count = 0
presses = 0


def start():
    global count, presses
    count = (storage.load("count") or 0) + 1
    presses = storage.load("presses") or 0
    storage.save("count", count)
    print("count " + str(count) + " presses " + str(presses))
    world.spawn(name="label", text=Text("start " + str(count), color=Color(1.0, 0.9, 0.3)), x=8, y=8)
    world.spawn(name="floor", text=Text("saved as it goes"), x=8, y=150)


def update():
    global presses
    if input.keyboard.space.pressed:
        presses += 1
        storage.save("presses", presses)
        print("pressed " + str(presses))
'''


def write_counter_game(folder, title="Counter", project_id="6F1C2A9E-0B7D-4E38-9A51-3C2D8E4F7A10"):
    """Writes the game's project folder (made if missing) and returns it."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "main.py"), "w") as out:
        out.write(MAIN_PY)
    settings = {"name": title, "meta": {"projectID": project_id},
                "experimental": {"runtime": "tavlo-script"}}
    with open(os.path.join(folder, "settings.tavloproj"), "w") as out:
        json.dump(settings, out)
    return folder
