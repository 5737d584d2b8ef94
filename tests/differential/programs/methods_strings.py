# Every string method, over ASCII and Latin-1 texts, with code-point indexes.

text = "Héllo, wörld! Héllo again."
print(text.find("llo"), text.find("llo", 5), text.rfind("llo"), text.find("zz"), text.rfind("", 3))
print(text.index("wörld"), text.rindex("H"), text.count("l"), text.count(""), text.count("l", 3, -5))
print(text.startswith("Hé"), text.startswith(("x", "Hé")), text.endswith("again."), text.endswith("é", 0, 2))
print(text.startswith("llo", 2), text.find("", 100), text.count("", 100), text.startswith("", 100))
print(text.replace("l", "L"), text.replace("Héllo", "Bye", 1), "ab".replace("", "-"), "aaaa".replace("aa", "b"))
print(text.upper(), text.lower(), text.swapcase())
print("ÿàé hello wörld".title(), "they're here".title(), "ÉCOLE du monde".capitalize(), " x".capitalize())
print(text.split(), text.split(", "), text.split("l", 2), text.rsplit("l", 2), text.rsplit(" ", 1))
print("a,b,,c".split(","), "a b  c".split(None, 1), "a b c".rsplit(None, 1), "".split(), "  ".split(","))
print("line one\nline two\r\nline three\rlast".splitlines(), "a\nb\n".splitlines(True), "".splitlines())
print("-".join(["a", "b", "c"]), "".join(list("xyz")), ", ".join(sorted({"b": 1, "a": 2})), "é".join("abc"))
print(repr("  padded\t\n".strip()), repr("  padded ".lstrip()), repr("  padded ".rstrip()))
print("xxhixx".strip("x"), "<<é>>".strip("<>"), "abcba".lstrip("ab"), "abcba".rstrip("ab"), "éé".strip("é") == "")
print("ab".center(7, "*"), "ab".center(6), "ab".ljust(5, "."), "ab".rjust(5), "é".center(4, "·"), "long".center(2))
print("-42".zfill(6), "+7".zfill(4), "42".zfill(5), "abc".zfill(2), "".zfill(3))
print("12".isdigit(), "1a".isdigit(), "".isdigit(), "12".isnumeric(), "12".isdecimal(), "é".isalpha())
print("abc1".isalnum(), "a b".isalnum(), " \t\n".isspace(), "".isspace(), "ÀB".isupper(), "àb1".islower())
print("Hello".isupper(), "HELLO 1".isupper(), "hello".islower(), "123".islower())
print("a.b.c".partition("."), "a.b.c".rpartition("."), "abc".partition("."), "abc".rpartition("."))
print("{} has {} items".format("cart", 3), "{0}-{1}-{0}".format("x", "y"), "{name:>6}|{n:05.1f}".format(name="é", n=2.5))

def words_by_length(sentence):
    words = sentence.lower().replace(",", "").split()
    counts = {}
    for word in words:
        counts.setdefault(len(word), []).append(word.capitalize())
    return sorted(counts.items())

print(words_by_length("The quick, brown fox jumps over the lazy dog"))
def bound_methods():
    shout = "quiet words".upper
    return shout(), list(map("-".join, ["ab", "cd"])), list(filter("xyz".count, "axbz"))

print(bound_methods())
long_text = "ab" * 5000 + "needle" + "ab" * 5000
print(long_text.find("needle"), long_text.count("ab"), len(long_text.split("needle")[1]), len(long_text.replace("ab", "x")))
