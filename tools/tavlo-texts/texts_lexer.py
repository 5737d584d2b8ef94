"""A small C++ lexer for the texts extractor: comments, string literals (decoded
to the bytes the compiler stores, adjacent literals joined), identifiers and
punctuation, each with its line. Enough of C++ to find calls and initialisers;
no preprocessing."""

import re
from dataclasses import dataclass

_TOKEN = re.compile(
    r"""
    (?P<newline>\n)
  | (?P<space>[ \t\r\f\v]+)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw_body>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<number>\.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*)
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|->|.)
    """,
    re.VERBOSE | re.DOTALL,
)

_ESCAPE = re.compile(rb"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)", re.DOTALL)
_SIMPLE = {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"a": b"\a", b"b": b"\b", b"f": b"\f", b"v": b"\v",
           b"\\": b"\\", b"'": b"'", b'"': b'"', b"?": b"?"}


@dataclass
class Token:
    kind: str  # "string", "ident", "punct", "number", "char", "comment"
    text: str  # for a string: the decoded text; else the source text
    line: int
    raw: bytes = b""  # for a string: the bytes the compiler stores


def _decode(body: str) -> bytes:
    def one(m: "re.Match[bytes]") -> bytes:
        e = m.group(1)
        if e[:1] == b"x":
            return bytes([int(e[1:], 16) & 0xFF])
        if e[:1] in (b"u", b"U"):
            return chr(int(e[1:], 16)).encode("utf-8")
        if e[:1].isdigit():
            return bytes([int(e, 8) & 0xFF])
        return _SIMPLE.get(e, e)

    return _ESCAPE.sub(one, body.encode("utf-8"))


def tokenize(source: str) -> list:
    """The tokens of a source text; adjacent string literals come back as one."""
    tokens = []
    line = 1
    for m in _TOKEN.finditer(source):
        kind = m.lastgroup
        value = m.group(0)
        start = line
        line += value.count("\n")
        if kind in ("newline", "space"):
            continue
        if kind in ("line_comment", "block_comment"):
            tokens.append(Token("comment", value, start))
            continue
        if kind in ("string", "raw"):
            if kind == "raw":
                raw = m.group("raw_body").encode("utf-8")
            else:
                raw = _decode(value[value.index('"') + 1:-1])
            if tokens and tokens[-1].kind == "string":
                tokens[-1].raw += raw
                tokens[-1].text = tokens[-1].raw.decode("utf-8", "replace")
            else:
                tokens.append(Token("string", raw.decode("utf-8", "replace"), start, raw))
            continue
        tokens.append(Token(kind if kind != "ident" else "ident", value, start))
    return tokens


def code_tokens(tokens: list) -> list:
    """The tokens without comments."""
    return [t for t in tokens if t.kind != "comment"]


def matching(tokens: list, open_index: int) -> int:
    """The index of the bracket that closes the one at open_index, or len(tokens)."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    opener = tokens[open_index].text
    closer = pairs[opener]
    depth = 0
    for i in range(open_index, len(tokens)):
        t = tokens[i]
        if t.kind != "punct":
            continue
        if t.text == opener:
            depth += 1
        elif t.text == closer:
            depth -= 1
            if depth == 0:
                return i
    return len(tokens)


def split_arguments(tokens: list, open_index: int, close_index: int) -> list:
    """The comma-separated token runs between a bracket pair (depth 1 commas only)."""
    parts, current, depth = [], [], 0
    for t in tokens[open_index + 1:close_index]:
        if t.kind == "punct" and t.text in "([{":
            depth += 1
        elif t.kind == "punct" and t.text in ")]}":
            depth -= 1
        if depth == 0 and t.kind == "punct" and t.text == ",":
            parts.append(current)
            current = []
            continue
        current.append(t)
    if current or parts:
        parts.append(current)
    return parts
