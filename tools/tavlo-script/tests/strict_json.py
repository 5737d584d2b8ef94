"""Reads each JSON file named on the command line the way a strict reader does.

The bytes must be UTF-8 and the text one JSON value with no NaN or Infinity.
Prints one line a file: the keys of its top-level object joined by commas, or
"refused: " and the reason.
"""

import json
import sys


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


for path in sys.argv[1:]:
    try:
        with open(path, "rb") as f:
            value = json.loads(f.read().decode("utf-8", errors="strict"), parse_constant=refuse_constant)
        print(",".join(value.keys()))
    except ValueError as error:
        print("refused: " + str(error))
