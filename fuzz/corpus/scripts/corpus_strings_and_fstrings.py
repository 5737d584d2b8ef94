"""Texts: quotes, escapes, raw strings, joined literals and f-strings."""

greeting = 'hello'
quoted = "it's"
escaped = 'tab\there\nnewline \\ backslash \x41'
raw = r'C:\games\tavlo'
joined = "one " 'two ' """three"""
block = """A long
text over
lines."""
name = "Ada"
score = 1234.5678
line = f"{name} scored {score:.2f} points"
padded = f'{score:>10}|{name!r}|{score=}'
nested = f"{'yes' if score > 10 else 'no'}"
raw_format = rf"\d+ {name}"
raw_format_too = Fr'{name}\n'
braces = f"{{literal}} {name}"
width = 8
dynamic = f"{score:{width}.1f}"
multi = f"""
{name}
"""
upper = greeting.upper() + "!" * 3
parts = "a,b,c".split(",")
text = ", ".join(parts)
