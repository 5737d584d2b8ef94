"""Checks the six locale tables against the extracted texts: a translation for
every text, the same placeholders as the English, no entry for a text that is
gone, and a singular beside the plural where the locale tells them apart."""

import os
import re
from dataclasses import dataclass

from texts_lexer import code_tokens, matching, split_arguments, tokenize

# code, table file, whether the locale has a singular form of its own
LOCALES = (
    ("fr", "l10n_french.cpp", True),
    ("de", "l10n_german.cpp", True),
    ("es", "l10n_spanish.cpp", True),
    ("ja", "l10n_japanese.cpp", False),
    ("ko", "l10n_korean.cpp", False),
    ("zh-Hans", "l10n_chinese.cpp", False),
)

_PLACEHOLDER = re.compile(r"\{\{|\}\}|\{([A-Za-z_][A-Za-z0-9_]*)\}")


# printf conversions, which a few texts still hold; their order is what the arguments follow.
_PRINTF = re.compile(r"%(?:%|[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp])")


def conversions(text):
    """The printf conversions of a text, in order, without `%%`."""
    return [c for c in _PRINTF.findall(text or "") if c != "%%"]


def _same_fields(translated, english):
    """Why a translation cannot stand in for its English, or None."""
    if placeholders(translated) != placeholders(english):
        return f"placeholders {placeholders(translated)}; the English {english!r} has {placeholders(english)}"
    if conversions(english) and conversions(translated) != conversions(english):
        return f"conversions {conversions(translated)}; the English {english!r} has {conversions(english)}"
    return None


def placeholders(text):
    """The placeholder names of a text; doubled braces are plain braces."""
    return sorted({m.group(1) for m in _PLACEHOLDER.finditer(text or "") if m.group(1)})


@dataclass
class Entry:
    english: str
    text: str
    singular: str
    line: int


def read_table(path):
    """The entries of a locale's source list, or an error text."""
    with open(path, encoding="utf-8") as f:
        code = code_tokens(tokenize(f.read()))
    start = next((i for i in range(len(code) - 4) if code[i].text == "kSource" and code[i + 1].text == "["
                  and code[i + 3].text == "=" and code[i + 4].text == "{"), None)
    if start is None:
        return None, f"{path}: no `kSource[] = {{...}}` list"
    open_index = start + 4
    entries = []
    for row in split_arguments(code, open_index, matching(code, open_index)):
        if not row:
            continue
        cells = split_arguments(row, 0, matching(row, 0)) if row[0].text == "{" else []
        kinds = [c[0].kind if len(c) == 1 else None for c in cells]
        if len(cells) != 3 or kinds[0] != "string" or kinds[1] != "string" or \
                not (kinds[2] == "string" or (len(cells[2]) == 1 and cells[2][0].text == "nullptr")):
            return None, f"{path}:{row[0].line}: a row is not {{\"English\", \"text\", singular or nullptr}}"
        singular = cells[2][0].text if kinds[2] == "string" else None
        entries.append(Entry(cells[0][0].text, cells[1][0].text, singular, row[0].line))
    return entries, None


@dataclass
class Report:
    errors: list
    missing: dict  # locale code -> list of keys
    entries: dict  # locale code -> entry count

    def failed(self, complete):
        return bool(self.errors) or (complete and any(self.missing.values()))


def check(texts, tables_dir, locales=LOCALES):
    """Compares the tables in `tables_dir` with the texts (a Texts of texts_scan)."""
    errors, missing, counts = [], {}, {}
    for code, name, has_singular in locales:
        path = os.path.join(tables_dir, name)
        entries, error = read_table(path)
        if error:
            errors.append(error)
            continue
        counts[code] = len(entries)
        by_key = {}
        for entry in entries:
            place = f"{name}:{entry.line}"
            by_key[entry.english] = entry
            text = texts.by_key.get(entry.english)
            if text is None:
                errors.append(f"{place}: {code} translates {entry.english!r}, which the interface no longer shows")
                continue
            wrong = _same_fields(entry.text, text.plural or text.english)
            if wrong:
                errors.append(f"{place}: {code} {entry.text!r} has {wrong}")
            wrong = _same_fields(entry.singular, text.english) if entry.singular is not None else None
            if wrong:
                errors.append(f"{place}: {code} singular {entry.singular!r} has {wrong}")
            if text.plural and has_singular and entry.singular is None:
                errors.append(f"{place}: {code} gives {entry.english!r} no singular form, "
                              "which the locale uses for one")
        missing[code] = [t.key for t in texts.sorted() if t.platform is None and t.key not in by_key]
    return Report(errors, missing, counts)
