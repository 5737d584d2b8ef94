"""The interface texts that ship in data files rather than in the sources: the
starters, snippets and games of the home window and the starters' guides. Each
rule names files (a glob under the root) and the paths of their texts: `[]` is
every element of a list, a name a member of an object."""

import glob
import json
import os

DATA_TEXTS = (
    ("resources/Starters.json", ("[].title", "[].description", "[].guideSteps[]")),
    ("resources/Snippets.json", ("[].description",)),
    ("resources/Game*.json", ("[].description",)),
    ("resources/starters/*/guide.json", ("title", "next", "steps[].title", "steps[].text")),
)


def _walk(value, steps):
    if not steps:
        if isinstance(value, str):
            yield value
        return
    step, rest = steps[0], steps[1:]
    if step == "[]":
        for element in value if isinstance(value, list) else ():
            yield from _walk(element, rest)
    elif isinstance(value, dict) and step in value:
        yield from _walk(value[step], rest)


def _steps(path):
    steps = []
    for part in path.split("."):
        name = part.replace("[]", "")
        if name:
            steps.append(name)
        steps += ["[]"] * part.count("[]")
    return steps


def data_texts(root, rules=DATA_TEXTS):
    """(text, place) for every text of the data files; a file that does not read as JSON gives an error."""
    found, errors = [], []
    for pattern, paths in rules:
        for path in sorted(glob.glob(os.path.join(root, pattern))):
            place = os.path.relpath(path, root).replace(os.sep, "/")
            try:
                with open(path, encoding="utf-8") as f:
                    document = json.load(f)
            except (OSError, ValueError) as e:
                errors.append(f"{place}: {e}")
                continue
            for each in paths:
                found += [(text, place) for text in _walk(document, _steps(each)) if text]
    return found, errors
