#!/usr/bin/env python3
"""What the licences every export carries say of the player itself: they name the
Windows program as an export holds it (named after the game, never by the runtime's
own file name), and say where the player's source is had when the build names a
place, that the build names none otherwise, and never offer it at an address that
receives no mail.

Usage: export_licences_text_test.py LICENCE_LIST OWN_LICENCE LICENCES_SCRIPT
"""

import os
import subprocess
import sys
import tempfile
import unittest

LIST = OWN = SCRIPT = ""


def write_licences(source):
    """The licence text written with this SOURCE, or the failed run's output."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "export-licenses.txt")
        ran = subprocess.run(["cmake", "-DLIST=" + LIST, "-DOWN=" + OWN, "-DSOURCE=" + source, "-DOUT=" + out,
                              "-P", SCRIPT], capture_output=True, text=True)
        if ran.returncode != 0:
            return None, ran.stdout + ran.stderr
        with open(out, encoding="utf-8") as text:
            return text.read(), ""


class ExportLicencesText(unittest.TestCase):
    # The texts run to thousands of lines: a failure names the words, not the whole text.
    def assertSays(self, text, words):
        self.assertTrue(words in text, "the licences do not say: " + words)

    def assertNeverSays(self, text, words):
        self.assertFalse(words in text, "the licences say: " + words)

    def test_a_named_place_is_where_the_source_is_had(self):
        text, failed = write_licences("at https://tavlo.example/source")
        self.assertIsNotNone(text, failed)
        self.assertSays(text, "had at https://tavlo.example/source;")
        # An export's program bears the game's name.
        self.assertNeverSays(text, "TavloPlayer.exe")
        self.assertSays(text, "the Windows game's program (the .exe named after the game)")

    def test_without_a_place_the_licences_say_there_is_none(self):
        text, failed = write_licences("")
        self.assertIsNotNone(text, failed)
        self.assertSays(text, "this build of Tavlo names no place where it is had")
        self.assertNeverSays(text, " had ;")

    def test_an_address_that_receives_no_mail_is_refused(self):
        for address in ("from the Tavlo developers (tavlo@users.noreply.github.com)", "from us (no-reply@x.example)"):
            with self.subTest(address=address):
                text, failed = write_licences(address)
                self.assertTrue(text is None, "the licences were written with " + address)
                self.assertIn("receives no mail", failed)


if __name__ == "__main__":
    LIST, OWN, SCRIPT = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
