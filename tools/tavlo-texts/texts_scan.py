"""Finds the English texts that the interface looks up, in the sources: the
rule it follows is in README.md beside this file."""

import os
import re
from dataclasses import dataclass, field

from texts_data import data_texts
from texts_lexer import code_tokens, matching, split_arguments, tokenize

# Calls that take an English text at a fixed argument: name -> argument index.
BASE_CALLS = {"l10nLiteral": 0, "tvu_words": 0, "l10nTextIn": 1}
# A wrapper's text arguments: (english index, plural index or None).
LOOKUP = "l10nLookup"
LOOKUP_PLURAL = "l10nLookupPlural"
HASH = "l10nHash"

SCANNED_EXTENSIONS = (".cpp", ".h", ".c", ".hpp", ".cc")
# Folders whose sources never reach a person's screen.
SKIPPED_FOLDERS = {"tests", "fixtures", "build", "node_modules", ".git"}

_KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "alignof", "static_assert"}
_MARKER = re.compile(r"//\s*tavlo-texts:\s*(every text|texts at|counts at)\s*([\d,\s]*)(in calls)?")
# A lookup whose text is listed some other way says where on its line or the line above.
_FROM = re.compile(r"//\s*tavlo-texts:\s*(from\s+\S|no text\b)")
# Above the declaration of an accessor whose texts tavlo-texts-runtime prints.
_RUNTIME = re.compile(r"//\s*tavlo-texts:\s*listed at run time")


@dataclass
class Text:
    key: str  # what the lookup hashes
    english: str  # the English text (for a text with a count, the singular)
    plural: str = None  # the English plural of a text with a count
    places: list = field(default_factory=list)
    platform: str = None  # a platform the text is shown on alone (mac, ipad, web)


@dataclass
class Wrapper:
    english: int
    plural: int = None


@dataclass
class SourceFile:
    path: str  # relative to the root, with '/'
    tokens: list
    code: list
    includes: list
    constants: dict
    choices: dict  # a name bound to `condition ? "a" : "b"`: its two string tokens


class Texts:
    """Every text found, by key, and the lookups whose text comes from a variable."""

    def __init__(self):
        self.by_key = {}
        self.variable_sites = []
        self.conflicts = []

    def add(self, key, english, place, plural=None, platform=None):
        if not english:
            return
        text = self.by_key.get(key)
        if text is None:
            text = self.by_key[key] = Text(key, english, plural, [], platform)
        elif text.english != english or (plural and text.plural and plural != text.plural):
            self.conflicts.append(f"{place}: the key {key!r} stands for {english!r} and for {text.english!r}")
        if plural and not text.plural:
            text.plural = plural
        if platform is None:
            text.platform = None
        if place not in text.places:
            text.places.append(place)

    def sorted(self):
        return sorted(self.by_key.values(), key=lambda t: t.key)


def _source_files(root, folders):
    for folder in folders:
        base = os.path.join(root, folder)
        for directory, subfolders, names in os.walk(base):
            subfolders[:] = sorted(s for s in subfolders if s not in SKIPPED_FOLDERS)
            for name in sorted(names):
                if name.endswith(SCANNED_EXTENSIONS):
                    path = os.path.join(directory, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def _constants(code):
    """Names bound to a string literal: `kName = "..."` and `kName[] = "..."`."""
    found = {}
    for i, t in enumerate(code):
        if t.kind != "string" or i < 2 or code[i - 1].text != "=":
            continue
        j = i - 2
        if code[j].text == "]" and j >= 1 and code[j - 1].text == "[":
            j -= 2
        if j >= 0 and code[j].kind == "ident" and i + 1 < len(code) and code[i + 1].text in (";", ","):
            found[code[j].text] = t
    return found


def _choices(code):
    """Names bound to a choice of literals: `name = condition ? "a" : "b";`, choices nested in the second branch
    too (`a ? "x" : b ? "y" : "z"`). Each name gives its choice's token run."""
    found = {}
    for i, t in enumerate(code):
        if t.text != "=" or i == 0 or code[i - 1].kind != "ident":
            continue
        end = i + 1
        while end < len(code) and code[end].text != ";" and end - i < 64:
            end += 1
        run = code[i + 1:end]
        if not any(x.text == "?" for x in run):
            continue
        branches = _choice_texts(run)
        if branches:
            found[code[i - 1].text] = branches
    return found


def _choice_split(run):
    """The `?` of a choice at the run's top level and the `:` that answers it, past choices nested in its first
    branch: (None, None) when the run is no choice."""
    depth, question, pending = 0, None, 0
    for i, t in enumerate(run):
        if t.kind != "punct":
            continue
        if t.text in "([{":
            depth += 1
        elif t.text in ")]}":
            depth -= 1
        elif depth == 0 and t.text == "?":
            if question is None:
                question = i
            else:
                pending += 1
        elif depth == 0 and t.text == ":" and question is not None:
            if pending == 0:
                return question, i
            pending -= 1
    return None, None


def _choice_texts(run):
    """The literals of `c ? "a" : "b"` and of a choice nested in either branch; [] when a branch is no literal."""
    if len(run) == 1 and run[0].kind == "string":
        return [run[0]]
    question, colon = _choice_split(run)
    if question is None or colon is None:
        return []
    first, second = _choice_texts(run[question + 1:colon]), _choice_texts(run[colon + 1:])
    return first + second if first and second else []


def read_file(root, relative, path):
    with open(path, encoding="utf-8", errors="replace") as f:
        source = f.read()
    tokens = tokenize(source)
    code = code_tokens(tokens)
    return SourceFile(relative, tokens, code, _INCLUDE.findall(source), _constants(code), _choices(code))


def _name(run):
    """The name a token run stands for when it is one (qualified) identifier."""
    names = [t.text for t in run if t.kind == "ident"]
    if run and all(t.kind == "ident" or t.text == "::" for t in run) and names:
        return names[-1]
    return None


def _hashed(run):
    """The run inside `l10nHash(...)` when the run is such a call."""
    for i, t in enumerate(run):
        if t.kind == "ident" and t.text == HASH and i + 1 < len(run) and run[i + 1].text == "(":
            close = matching(run, i + 1)
            if close == len(run) - 1 and all(x.kind == "ident" or x.text == "::" for x in run[:i]):
                return run[i + 2:close]
    return None


def _param_of(run):
    """The identifier a run names, also through `.c_str()`."""
    if len(run) == 5 and run[1].text == "." and run[2].text == "c_str":
        run = run[:1]
    return _name(run)


_BEFORE_CALL = {"return", "else", "case", "co_return", "throw", "do"}


def _declared(code, i):
    """Whether the name at i is that of a function being declared or defined, by the type before it."""
    before = code[i - 1] if i > 0 else None
    while before is not None and before.text == "::" and i >= 2:
        i -= 2
        before = code[i - 1] if i > 0 else None
    if before is None:
        return False
    if before.kind == "ident":
        return before.text not in _BEFORE_CALL
    return before.text in ("*", "&", ">") and i >= 2 and (code[i - 2].kind == "ident" or code[i - 2].text == ">")


def _declares(code, name, arity):
    """Whether the tokens declare a function of that name taking that many parameters: a method of the
    same name but another shape in the header (a list's `add`, say) is another function."""
    return any(t.kind == "ident" and t.text == name and i + 1 < len(code) and code[i + 1].text == "("
               and _declared(code, i) and len(split_arguments(code, i + 1, matching(code, i + 1))) == arity
               for i, t in enumerate(code))


def _calls(code):
    """Each call in a token list: (name, index of the name, argument runs)."""
    for i in range(len(code) - 1):
        t = code[i]
        if t.kind == "ident" and code[i + 1].text == "(" and t.text not in _KEYWORDS and not _declared(code, i):
            close = matching(code, i + 1)
            yield t.text, i, split_arguments(code, i + 1, close)


def _functions(code):
    """Function definitions: (name, parameter names, body start, body end)."""
    for i in range(1, len(code) - 1):
        t = code[i]
        if t.kind != "ident" or t.text in _KEYWORDS or code[i + 1].text != "(":
            continue
        before = code[i - 1]
        if not (before.kind == "ident" or before.text in ("*", "&", ">", "::")):
            continue
        close = matching(code, i + 1)
        k = close + 1
        while k < len(code) and k < close + 8 and (code[k].kind == "ident" or code[k].text in ("::", "->", "*", "&")):
            k += 1
        if k >= len(code) or code[k].text != "{":
            continue
        params = _parameter_names(code, i + 1, close)
        yield t.text, params, k, matching(code, k)
    yield from _lambdas(code)


def _parameter_names(code, open_index, close):
    params = []
    for run in split_arguments(code, open_index, close):
        if any(x.text == "=" for x in run):
            run = run[:[x.text for x in run].index("=")]
        names = [x.text for x in run if x.kind == "ident"]
        params.append(names[-1] if len(names) >= 2 else None)
    return params


def _lambdas(code):
    """Lambdas bound to a name (`const auto answer = [&](bool can, const char* why) {...}`), as functions of it."""
    for i in range(2, len(code) - 1):
        if code[i].text != "[" or code[i - 1].text != "=" or code[i - 2].kind != "ident":
            continue
        capture_end = matching(code, i)
        if capture_end + 1 >= len(code) or code[capture_end + 1].text != "(":
            continue
        close = matching(code, capture_end + 1)
        k = close + 1
        while k < len(code) and k < close + 12 and code[k].text != "{" and code[k].text != ";":
            k += 1
        if k < len(code) and code[k].text == "{":
            yield code[i - 2].text, _parameter_names(code, capture_end + 1, close), k, matching(code, k)


class Scanner:
    def __init__(self, root, folders):
        self.root = root
        self.files = {}
        for relative, path in _source_files(root, folders):
            self.files[relative] = read_file(root, relative, path)
        self.wrappers = {path: {} for path in self.files}
        self._in_scope = {}

    def _scope(self, path):
        """The file and every project header it includes, transitively. Each file's closure is walked on
        its own: a closure cut short by a header seen earlier on another file's walk would be cached short."""
        if path in self._in_scope:
            return self._in_scope[path]
        files, queue = [path], [path]
        while queue:
            for include in self.files[queue.pop(0)].includes:
                if include in self.files and include not in files:
                    files.append(include)
                    queue.append(include)
        self._in_scope[path] = files
        return files

    def wrappers_for(self, path):
        known = {}
        for each in reversed(self._scope(path)):
            known.update(self.wrappers[each])
        return known

    def _text_arguments(self, name, args, known):
        """The argument runs of a call that carry a text: (english, plural) or None."""
        if name in BASE_CALLS:
            index = BASE_CALLS[name]
            return (args[index], None) if index < len(args) else None
        if name == LOOKUP and len(args) >= 2:
            return args[1], None
        if name == LOOKUP_PLURAL and len(args) >= 3:
            return args[1], args[2]
        if name in known:
            w = known[name]
            if w.english >= len(args):
                return None
            return args[w.english], (args[w.plural] if w.plural is not None and w.plural < len(args) else None)
        return None

    def find_wrappers(self):
        """Functions that pass a parameter of theirs to the lookup, found until no more appear."""
        changed = True
        while changed:
            changed = False
            for path, source in self.files.items():
                known = self.wrappers_for(path)
                for name, params, start, end in _functions(source.code):
                    if name in self.wrappers[path] or name in BASE_CALLS or name in (LOOKUP, LOOKUP_PLURAL):
                        continue
                    body = source.code[start:end + 1]
                    for called, _, args in _calls(body):
                        found = self._text_arguments(called, args, known)
                        if not found:
                            continue
                        english = _param_of(found[0])
                        # An unnamed parameter is None in `params`: a text that is no name at all must not match it.
                        if english is None or english not in params:
                            continue
                        plural = _param_of(found[1]) if found[1] else None
                        wrapper = Wrapper(params.index(english),
                                          params.index(plural) if plural is not None and plural in params else None)
                        self.wrappers[path][name] = wrapper
                        # Defined here, declared in a header: the files that include the header call it too.
                        for header in self._scope(path)[1:]:
                            if name not in self.wrappers[header] and _declares(self.files[header].code, name, len(params)):
                                self.wrappers[header][name] = wrapper
                        changed = True
                        break

    def _literal(self, run, path):
        """The string token a run stands for: a literal or a named constant."""
        if len(run) == 1 and run[0].kind == "string":
            return run[0]
        name = _name(run)
        if name:
            for each in self._scope(path):
                if name in self.files[each].constants:
                    return self.files[each].constants[name]
        return None

    def _branches(self, run, path):
        """The literals of `condition ? "a" : "b"`, or of the run itself."""
        single = self._literal(run, path)
        if single:
            return [single]
        name = _name(run)
        if name and name in self.files[path].choices:
            return self.files[path].choices[name]
        question, colon = _choice_split(run)
        if question is None or colon is None:
            return []
        found = []
        for part in (run[question + 1:colon], run[colon + 1:]):
            branch = self._branches(part, path)
            if not branch:
                return []
            found += branch
        return found

    def _table_names(self):
        """The names of the marked tables, file by file; with the names bound to one of them in the same file
        (`for (const Row& row : kRows)`, `const Row& row = kRows[i];`), and, across files, the accessors
        whose whole body returns from one (`const Row& row(int i) { return kRows[i]; }`)."""
        local = {}
        for path, source in self.files.items():
            names = set()
            code = source.code
            for comment in (t for t in source.tokens if t.kind == "comment"):
                m = _MARKER.match(comment.text)
                if not m or m.group(3):
                    continue
                start = next((i for i, t in enumerate(code) if t.line > comment.line and t.text == "{"), None)
                if start is None:
                    continue
                first = next((i for i, t in enumerate(code) if t.line > comment.line), start)
                for i in range(first, start):
                    if code[i].kind == "ident" and code[i + 1].text in ("[", "=", "{"):
                        names.add(code[i].text)
                        break
            local[path] = names
        accessors = set()
        for path, source in self.files.items():
            marks = (t for t in source.tokens if t.kind == "comment" and (_RUNTIME.match(t.text) or (
                _MARKER.match(t.text) and _MARKER.match(t.text).group(3))))
            for comment in marks:
                code = source.code
                at = next((i for i, t in enumerate(code) if t.line > comment.line and t.kind == "ident"
                           and i + 1 < len(code) and code[i + 1].text == "("), None)
                if at is not None:
                    accessors.add(code[at].text)
        for path, source in self.files.items():
            marked = set().union(*(local[f] for f in self._scope(path)))
            for name, _, start, end in _functions(source.code) if marked else ():
                body = source.code[start + 1:end]
                if body and body[0].text == "return" and sum(1 for t in body if t.text == ";") == 1 and \
                        any(t.kind == "ident" and t.text in marked for t in body):
                    accessors.add(name)
        for path, source in self.files.items():
            code = source.code
            marked = set().union(*(local[f] for f in self._scope(path))) | accessors
            bindings = []
            for i, t in enumerate(code):
                if t.kind != "ident" or i + 1 >= len(code) or code[i + 1].text not in ("=", ":"):
                    continue
                if code[i + 1].text == "=" and i + 2 < len(code) and code[i + 2].text == "=":
                    continue
                stop = ";" if code[i + 1].text == "=" else ")"
                end = i + 2
                while end < len(code) and code[end].text != stop and end - i < 32:
                    end += 1
                bindings.append((t.text, {x.text for x in code[i + 2:end] if x.kind == "ident"}))
            # A name bound to one bound to a table reads that table too.
            bound, grown = set(), True
            while grown:
                grown = False
                for name, uses in bindings:
                    if name not in bound and uses & (marked | bound):
                        bound.add(name)
                        grown = True
            local[path] = local[path] | bound
        return local, accessors

    def _assigned(self, source, path, run, index):
        """For a name, the texts of every assignment to it earlier in the function around the call, when each is a
        literal, a named constant or a choice of them (`format = kUnreadable; if (x) format = kConvert;`)."""
        name = _name(run)
        if name is None or len(run) != 1:
            return []
        code = source.code
        around = [(s, e) for _, _, s, e in _functions(code) if s <= index <= e]
        if not around:
            return []
        start = max(s for s, _ in around)
        found = []
        for i in range(start, index):
            if code[i].text != name or code[i + 1].text != "=" or code[i + 2].text == "=":
                continue
            end = i + 2
            while end < index and code[end].text != ";":
                end += 1
            value = code[i + 2:end]
            if len(value) == 1 and value[0].text == "nullptr":
                continue
            texts = self._branches(value, path)
            if not texts:
                return []
            found += texts
        return found

    @staticmethod
    def _looked_up(run, known):
        return any(t.kind == "ident" and (t.text in known or t.text in BASE_CALLS or t.text in (LOOKUP, LOOKUP_PLURAL))
                   and i + 1 < len(run) and run[i + 1].text == "(" for i, t in enumerate(run))

    def _listed_elsewhere(self, source, path, run, line, tables):
        """Whether a lookup of a variable reads a marked table, or says where its texts are listed."""
        local, accessors = tables
        marked = set().union(*(local[f] for f in self._scope(path))) | accessors
        if any(t.kind == "ident" and t.text in marked for t in run):
            return True
        return any(t.kind == "comment" and t.line in (line, line - 1) and _FROM.match(t.text) for t in source.tokens)

    def collect(self, texts):
        self.find_wrappers()
        tables = self._table_names()
        for path, source in self.files.items():
            known = self.wrappers_for(path)
            bodies = [(s, e, params) for name, params, s, e in _functions(source.code) if name in self.wrappers[path]]
            for name, index, args in _calls(source.code):
                found = self._text_arguments(name, args, known)
                if not found:
                    continue
                english_run, plural_run = found
                place = f"{path}:{source.code[index].line}"
                key_run = None
                if name == LOOKUP or name == LOOKUP_PLURAL:
                    key_run = _hashed(args[0])
                english = self._branches(english_run, path) or self._assigned(source, path, english_run, index)
                if not english and self._looked_up(english_run, known):
                    continue  # the text inside was looked up by its own call, listed where it stands
                if not english:
                    param = _param_of(english_run)
                    inside = param is not None and any(s <= index <= e and param in params for s, e, params in bodies)
                    line = source.code[index].line
                    if not inside and not self._listed_elsewhere(source, path, english_run, line, tables):
                        texts.variable_sites.append(place)
                    continue
                plural = self._literal(plural_run, path) if plural_run else None
                key = self._literal(key_run, path) if key_run else None
                for each in english:
                    texts.add(key.text if key is not None and len(english) == 1 else each.text, each.text, place,
                              plural.text if plural is not None else None)
            self._marked_tables(source, texts)

    def _marked_tables(self, source, texts):
        code = source.code
        for comment in (t for t in source.tokens if t.kind == "comment"):
            m = _MARKER.match(comment.text)
            if not m:
                continue
            fields = [int(n) for n in re.findall(r"\d+", m.group(2))]
            if m.group(3):
                self._marked_calls(source, comment, fields, texts)
                continue
            if self._marked_macro(source, comment, fields, texts):
                continue
            # The table is the first brace list below the marker.
            start = next((i for i, t in enumerate(code) if t.line > comment.line and t.text == "{"), None)
            if start is None:
                continue
            end = matching(code, start)
            place = f"{source.path}:{code[start].line}"
            if m.group(1) == "every text":
                for t in code[start:end]:
                    if t.kind == "string":
                        texts.add(t.text, t.text, place)
                continue
            rows = [row for row in split_arguments(code, start, end) if row and row[0].text == "{"]
            # A table of one record is its own row.
            for row in rows or [code[start:end + 1]]:
                cells = split_arguments(row, 0, matching(row, 0))
                picked = [[t for t in cells[n - 1] if t.kind == "string"] if 0 < n <= len(cells) else []
                          for n in fields]
                if m.group(1) == "counts at" and len(picked) == 2 and picked[0] and picked[1]:
                    texts.add(picked[0][0].text, picked[0][0].text, place, plural=picked[1][0].text)
                elif m.group(1) == "texts at":
                    for cell in picked:
                        for t in cell:
                            texts.add(t.text, t.text, place)


    def _marked_macro(self, source, comment, fields, texts):
        """A marker above `#define WORDS(X)`: each `X(...)` row of the list gives the cells the marker names."""
        code = source.code
        first = next((i for i, t in enumerate(code) if t.line > comment.line), None)
        if first is None or first + 5 >= len(code) or [t.text for t in code[first:first + 4]] != \
                ["#", "define", code[first + 2].text, "("] or code[first + 5].text != ")":
            return False
        row, end = code[first + 4].text, first + 6
        last_line = code[first].line
        while end < len(code):
            on_line = [t for t in code[end:] if t.line == last_line]
            if not on_line or on_line[-1].text != "\\":
                break
            last_line += 1
        while end < len(code) and code[end].line <= last_line:
            end += 1
        for name, index, args in _calls(code[first + 6:end]):
            if name != row:
                continue
            for n in fields:
                literal = self._literal(args[n - 1], source.path) if 0 < n <= len(args) else None
                if literal is not None:
                    texts.add(literal.text, literal.text, f"{source.path}:{code[first].line}")
        return True

    def _marked_calls(self, source, comment, fields, texts):
        """`texts at N in calls` above a function: the Nth argument of each of its calls in the file."""
        code = source.code
        at = next((i for i, t in enumerate(code) if t.line > comment.line and t.kind == "ident"
                   and i + 1 < len(code) and code[i + 1].text == "("), None)
        if at is None:
            return
        for name, index, args in _calls(code):
            if name != code[at].text:
                continue
            for n in fields:
                literal = self._literal(args[n - 1], source.path) if 0 < n <= len(args) else None
                if literal is not None:
                    texts.add(literal.text, literal.text, f"{source.path}:{code[index].line}")


def scan(root, folders=("editor", "shells", "platform")):
    texts = Texts()
    Scanner(root, folders).collect(texts)
    found, errors = data_texts(root)
    for text, place in found:
        texts.add(text, text, place)
    texts.conflicts += errors
    return texts


OTHER_PLATFORMS = ("mac", "ipad", "web")


def add_runtime_strings(texts, lines, source):
    """Texts the libraries report at run time: `key<TAB>English`, and a third
    column naming the only platform that shows the text, when Linux does not."""
    for line in lines:
        columns = line.rstrip("\n").split("\t")
        if len(columns) < 2:
            continue
        key, english = columns[0], columns[1]
        platform = columns[2] if len(columns) > 2 and columns[2] else None
        parts = key.split(".")
        if key.startswith("cmd.") and len(parts) >= 3 and parts[-1] in OTHER_PLATFORMS:
            platform = parts[-1]
        texts.add(key, english, source, platform=platform)
