// Writes the engine reference pages. Every heading of a member carries its
// call in a code span, so the reference lookup finds it by the member's name
// and the code editor reads its parameter table.
#include "tools/tavlo-help-reference/reference_pages.h"

#include <algorithm>
#include <set>
#include <utility>

#include "editor/code/api_table.h"
#include "tools/tavlo-help-reference/reference_owners.h"

namespace tavlo_help_reference {
namespace {

using tavlo_script::NativeEntry;
using tavlo_script::NativeFlags;
using tavlo_script::NativeKind;
using tavlo_script::NativeType;
using tavlo_script::Receiver;

// The guide sections of the contents and the reference sections, by their
// English titles (the help library translates them).
constexpr std::string_view kModulesSection = "Tavlo Modules";
constexpr std::string_view kTypesSection = "Tavlo Types";
// The constructor rows of these names get a page of their own and are also gathered on the Shapes
// page. startPage() names the same five in a fixed line of text, so a change here has to be made
// there too.
constexpr std::string_view kShapes[] = {"Rect", "Circle", "Line", "Triangle", "Polyline"};

// Types no constructor row introduces, with the sentence that opens their page.
struct TypeIntro {
  std::string_view name;
  std::string_view text;
};
// Looked up by page title in type() and member(), and used while a page has no intro yet. A
// constructor row's own text comes second: it fills the intro when no entry here has done so.
constexpr TypeIntro kTypeIntros[] = {
    {"Entity",
     "An entity is one thing in the game world: a player, a coin, a wall, a line of text. "
     "[`world.spawn()`](/reference/tavlo/world/spawn) makes one; its components (a sprite, a text, a sound, "
     "a body…) decide what it shows and does, and its properties place it on the screen."},
    {"Animation",
     "The sprite animation an entity is playing, as `entity.animation`. Animations are named in the sprite "
     "editor and started with the `animation` argument of [`Sprite`](/reference/tavlo/Sprite)."},
    {"TileHit",
     "A cell of a tile map that a grid body ran into, handed to the `on_hit_tile(e, hit)` hook after physics."},
    {"Shapes",
     "Shapes are components drawn with vectors instead of pictures: rectangles, circles, lines, triangles and "
     "lines through many points. Give one to an entity as its drawing; colours are `Color` values or "
     "`(r, g, b, a)` tuples from 0 to 1."},
};

// Prose the tables cannot give, added below a page's opening sentence.
constexpr TypeIntro kPageNotes[] = {
    {"input.keyboard",
     "Every key is a member by its name, and each key has the properties of a [button](/reference/tavlo/input/mouse#buttons): "
     "`down`, `pressed`, `released`, `frames`, `value` and `start_pos`. The names: the letters `a` to `z`; the digits "
     "`num_0` to `num_9`; `f1` to `f12`; the arrows `up`, `down`, `left` and `right`; `space`, `enter`, `escape`, "
     "`tab`, `backspace`, `delete`, `insert`, `home`, `end`, `page_up` and `page_down`; `left_shift`, `right_shift`, "
     "`left_ctrl`, `right_ctrl`, `left_alt`, `right_alt`, `left_meta` and `right_meta`; `caps_lock`, `num_lock`, "
     "`scroll_lock`, `pause` and `print_screen`; the keypad's `keypad_0` to `keypad_9`, `keypad_add`, "
     "`keypad_subtract`, `keypad_multiply`, `keypad_divide`, `keypad_decimal` and `keypad_enter`; and `apostrophe`, "
     "`backslash`, `comma`, `equals`, `grave`, `left_bracket`, `right_bracket`, `minus`, `period`, `semicolon` and "
     "`slash`.\n\n```python\nif input.keyboard.space.pressed:\n    jump()\n```"},
    {"input.mouse",
     "The buttons `left`, `middle` and `right` are members of `input.mouse`, each with the button properties below."},
    {"input.gamepads",
     "`input.gamepads[i]` is one of up to four controllers. Its buttons are members by name, each with the "
     "[button](/reference/tavlo/input/mouse#buttons) properties: `a`, `b`, `x`, `y`, `back`, `guide`, `start`, "
     "`left_stick_button`, `right_stick_button`, `lb`, `rb`, `lt`, `rt` and the pad's `up`, `down`, `left` and "
     "`right`."},
};

// One parameter as signatureParams() splits it, or as a parameter note gives it: "b=(1,2)" has
// written and id "b" and def "(1,2)", while "*points" has the id "points". An empty def means the
// parameter has no default, which paramTable() shows as required.
struct Param {
  std::string written;  // as in the signature, stars included
  std::string id;       // without the stars
  std::string def;
  std::string meaning;
};

// Strips spaces at both ends and no other white space; a tab or a carriage return stays.
std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The parameters of a signature text such as "f(a, b=(1,2), *, c=\"x\")";
// the bare '*' that only marks keyword parameters is left out.
std::vector<Param> signatureParams(std::string_view signature) {
  std::vector<Param> out;
  // The first '(' and the last ')' enclose the whole list, so brackets inside a default value stay
  // part of it. "f()" passes the check below with an empty list and gives no parameters.
  const size_t open = signature.find('(');
  const size_t close = signature.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return out;
  const std::string_view inner = signature.substr(open + 1, close - open - 1);
  int depth = 0;
  char quote = 0;
  size_t start = 0;
  // Runs one step past the end, where no character is read, so that the last parameter is cut off
  // like those before a comma.
  for (size_t i = 0; i <= inner.size(); ++i) {
    if (i < inner.size()) {
      const char c = inner[i];
      // Inside a string commas and brackets count for nothing until the same quote character comes
      // again, so a default such as "a,b" stays in one piece.
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') quote = c;
      if (c == '(' || c == '[') ++depth;
      if (c == ')' || c == ']') --depth;
      // A comma splits at depth 0 only. In "a, b=(1,2), *" the comma between 1 and 2 is met at
      // depth 1 and passed over, which leaves the pieces "a", "b=(1,2)" and "*".
      if (c != ',' || depth != 0) continue;
    }
    const std::string_view piece = trim(inner.substr(start, i - start));
    start = i + 1;
    if (piece.empty() || piece == "*") continue;
    Param p;
    // The first '=' parts name and default, so a further one belongs to the default. Without any,
    // eq is npos and substr(0, eq) takes the whole piece.
    const size_t eq = piece.find('=');
    p.written = std::string(trim(piece.substr(0, eq)));
    if (eq != std::string_view::npos) p.def = std::string(trim(piece.substr(eq + 1)));
    p.id = p.written.substr(p.written.find_first_not_of('*'));
    out.push_back(std::move(p));
  }
  return out;
}

// Writes the call anew from the parsed parameters instead of copying the signature, so headings
// have even spacing and no bare '*': "f(a, b=(1,2), *, c=1)" comes out as "f(a, b=(1,2), c=1)".
std::string callText(std::string_view name, const std::vector<Param>& params) {
  std::string out(name);
  out += '(';
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ", ";
    out += params[i].written;
    if (!params[i].def.empty()) out += "=" + params[i].def;
  }
  return out + ")";
}

std::string cellText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A bare '|' would end the table cell and shift the columns after it.
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string paramTable(const std::vector<Param>& params) {
  // A call without parameters gets no table at all, rather than a header with no rows.
  if (params.empty()) return {};
  std::string out = "| Parameter | Default | Meaning |\n|---|---|---|\n";
  for (const Param& p : params) {
    // A starred parameter takes any number of values, none included.
    const std::string def = p.written.starts_with('*') ? std::string("any number")
                            : p.def.empty()            ? std::string("required")
                                                       : "`" + cellText(p.def) + "`";
    out += "| `" + p.written + "` | " + def +
           " | " + cellText(p.meaning) + " |\n";
  }
  return out + "\n";
}

// The sentence ends with a blank line because callers put more Markdown straight after it. Types
// not listed give an empty string, and the page then says nothing about a result.
std::string returnsLine(NativeType type) {
  switch (type) {
    case NativeType::boolean: return "Returns `True` or `False`.\n\n";
    case NativeType::integer: return "Returns an int.\n\n";
    case NativeType::number: return "Returns a float.\n\n";
    case NativeType::str: return "Returns a string.\n\n";
    case NativeType::entity: return "Returns an [entity](/reference/tavlo/Entity).\n\n";
    case NativeType::vector2: return "Returns a `Vector2`.\n\n";
    case NativeType::list: return "Returns a list.\n\n";
    case NativeType::tuple: return "Returns a tuple.\n\n";
    case NativeType::bytes: return "Returns bytes.\n\n";
    case NativeType::dict: return "Returns a dict.\n\n";
    default: return {};
  }
}

// The text starts with a space because it is appended to the row's description. Set-only has to be
// tested first, since the second test looks at the write flag alone.
std::string accessLine(const NativeEntry& row) {
  if (row.has(NativeFlags::write) && !row.has(NativeFlags::read)) return " Can only be set.";
  if (row.has(NativeFlags::write)) return " Can be read and set.";
  return " Read only.";
}

// A page under construction. Rows of the interface table fill it in any order, and markdown()
// alone decides the order in which the parts appear. Parts are joined without separators, so head,
// example and section texts must bring their own trailing line breaks.
struct RefPage {
  std::string slug;  // below "reference/"
  std::string title;
  std::string symbol;
  std::string intro;
  std::string head;  // the constructor or call section, right after the intro
  std::string example;  // the page's own example, after the head
  std::vector<std::pair<std::string, std::string>> sections;  // in first-use order
  std::string outro;

  // Appends to the section of that name or opens it at the end, so rows that lie far apart in the
  // table still share one section, and sections appear in the order they were first needed.
  void add(std::string_view section, const std::string& text) {
    for (auto& [name, body] : sections) {
      if (name == section) {
        body += text;
        return;
      }
    }
    sections.emplace_back(section, text);
  }

  std::string markdown() const {
    std::string out = "---\ntitle: " + title + "\nsymbol: " + symbol + "\n---\n# " + title + "\n\n";
    if (!intro.empty()) out += intro + "\n\n";
    // Notes are matched by title, not by symbol: the page of "tavlo.input.keyboard" has the title
    // "input.keyboard". A retitled page would lose its note.
    for (const TypeIntro& note : kPageNotes) {
      if (note.name == title) out += std::string(note.text) + "\n\n";
    }
    out += head;
    out += example;
    for (const auto& [name, body] : sections) out += "## " + name + "\n\n" + body;
    out += outro;
    return out;
  }
};

// Collects all pages in memory, then turns them into files. run() has to come first, once:
// unplaced() and files() only read what it gathered, and a second run would append the sections
// and lists again.
class Writer {
 public:
  Writer(const std::map<std::string, std::vector<ParameterNote>>& notes, const std::map<std::string, std::string>& examples)
      : notes_(notes), examples_(examples) {}

  void run() {
    int count = 0;
    const NativeEntry* rows = tavlo_script::native_table(&count);
    for (int i = 0; i < count; ++i) {
      // Namespaces are taken in a pass of their own, so module pages have their intro and modules_
      // its order wherever the table puts the members. Names starting with '<' are left out in
      // both passes.
      const NativeEntry& row = rows[i];
      if (row.name.starts_with('<')) continue;
      if (row.kind == NativeKind::namespace_) {
        module(row.name).intro = std::string(row.doc);
        modules_.push_back("tavlo." + std::string(row.name));
      }
    }
    for (int i = 0; i < count; ++i) {
      const NativeEntry& row = rows[i];
      if (row.name.starts_with('<') || row.kind == NativeKind::namespace_) continue;
      // The receiver is tested before the kind, so anything that belongs to an object goes to
      // member(), and the branches below see global names only.
      if (row.receiver != Receiver::global) {
        member(row);
      } else if (row.kind == NativeKind::constructor) {
        constructor(row);
      } else if (row.kind == NativeKind::function) {
        function(row);
      } else {
        globalProperty(row);
      }
    }
    // What names a page rather than a call ("input.keyboard", "time") follows its intro.
    for (const auto& [symbol, text] : examples_) {
      // Calls have claimed their examples by now, so what is left can only belong to a page:
      // "input.keyboard" is looked up as "tavlo.input.keyboard". An example without such a page
      // stays out of placed_ and is reported by unplaced().
      if (placed_.contains(symbol)) continue;
      const auto page = pages_.find("tavlo." + symbol);
      if (page == pages_.end()) continue;
      page->second.example = exampleText(symbol);
    }
  }

  std::vector<std::string> unplaced() const {
    std::vector<std::string> out;
    for (const auto& [symbol, text] : examples_) {
      if (!placed_.contains(symbol)) out.push_back(symbol);
    }
    return out;
  }

  std::map<std::string, std::string> files(std::string_view docsJson) const {
    std::map<std::string, std::string> out;
    // A page with the symbol "tavlo.world.spawn" has the slug "tavlo/world/spawn" and so lands in
    // "en/reference/tavlo/world/spawn.md".
    for (const auto& [symbol, page] : pages_) out["en/reference/" + page.slug + ".md"] = page.markdown();
    out["en/reference/tavlo.md"] = startPage();
    out["help-toc.json"] = contents(docsJson);
    return out;
  }

 private:
  // The signature table is searched with the module's first letter in upper case: "world" becomes
  // "World". An empty name, as for a function outside any module, stays empty.
  static std::string moduleOwner(std::string_view module) {
    std::string owner(module);
    if (!owner.empty() && owner[0] >= 'a' && owner[0] <= 'z') owner[0] = static_cast<char>(owner[0] - 'a' + 'A');
    return owner;
  }

  // The parameters of a call: from the signature table when it has the call,
  // else as the parameter notes list them; meanings from the notes.
  std::vector<Param> params(std::string_view owner, std::string_view name, const std::string& key) const {
    tvu::code::Signature signature;
    std::vector<Param> out;
    size_t count = 0;
    const tvu::code::ApiRow* rows = tvu::code::api_signature_rows(&count);
    // A flag of its own, because an empty list is also a valid answer: a call the signature table
    // lists without parameters must not take them from the notes instead.
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
      if (rows[i].owner == owner && rows[i].name == name) {
        out = signatureParams(rows[i].signature);
        found = true;
        break;
      }
    }
    const auto noted = notes_.find(key);
    if (!found && noted != notes_.end()) {
      for (const ParameterNote& n : noted->second) {
        // Here the notes supply everything, so their order in the notes file becomes the order of
        // the parameters in the heading and the table.
        Param p{n.name, n.name.substr(n.name.find_first_not_of('*')), n.defaultValue, n.meaning};
        out.push_back(std::move(p));
      }
    } else if (noted != notes_.end()) {
      for (Param& p : out) {
        for (const ParameterNote& n : noted->second) {
          // A note may name a starred parameter with or without its stars. Names and defaults stay
          // those of the signature; only the meaning is taken over, and if several notes match,
          // the last one counts.
          if (n.name == p.written || n.name == p.id) p.meaning = n.meaning;
        }
      }
    }
    return out;
  }

  // The example of a symbol as page text, or nothing; the symbol counts as placed.
  std::string exampleText(const std::string& symbol) {
    const auto found = examples_.find(symbol);
    if (found == examples_.end()) return {};
    // Marking happens here, so call this only where the returned text really goes onto a page;
    // otherwise the example would be lost without showing up in unplaced().
    placed_.insert(symbol);
    return "Example:\n\n" + found->second + "\n\n";
  }

  RefPage& page(const std::string& symbol, std::string_view title) {
    // Creates the page on first use; an empty symbol shows that it is new. Later calls return the
    // same page and ignore their title, so the first caller's title stays.
    RefPage& p = pages_[symbol];
    if (p.symbol.empty()) {
      p.symbol = symbol;
      p.title = title;
      p.slug = symbol;
      std::replace(p.slug.begin(), p.slug.end(), '.', '/');
    }
    return p;
  }

  // Also creates the page of a module that has no namespace row. Such a page is written as a file
  // but is not in modules_, so the start page and the contents do not list it as a module.
  RefPage& module(std::string_view name) { return page("tavlo." + std::string(name), name); }

  // Leaves the intro empty for a name without an entry in kTypeIntros; constructor() relies on
  // that to put in the row's own text.
  RefPage& type(std::string_view name) {
    RefPage& p = page("tavlo." + std::string(name), name);
    if (p.intro.empty()) {
      for (const TypeIntro& t : kTypeIntros) {
        if (t.name == name) p.intro = t.text;
      }
    }
    return p;
  }

  void function(const NativeEntry& row) {
    // Splits at the last dot: "world.spawn" gives the module "world" and the bare name "spawn".
    // The signature table is searched by "World" and "spawn", the notes by the full name.
    const size_t dot = row.name.rfind('.');
    const std::string_view moduleName = dot == std::string_view::npos ? std::string_view() : row.name.substr(0, dot);
    const std::string_view bare = row.name.substr(dot == std::string_view::npos ? 0 : dot + 1);
    const std::vector<Param> ps = params(moduleOwner(moduleName), bare, std::string(row.name));
    RefPage& p = page("tavlo." + std::string(row.name), std::string(row.name) + "()");
    p.intro = std::string(row.doc);
    p.head = "## `" + callText(row.name, ps) + "`\n\n" + paramTable(ps) + returnsLine(row.return_type);
    p.example = exampleText(std::string(row.name));
    if (!moduleName.empty()) {
      p.outro = "Part of the [" + std::string(moduleName) + "](/reference/tavlo/" + std::string(moduleName) +
                ") module.\n";
      // The function's text stands on its own page and once more, as a list entry with a link, on
      // the module's page. p stays valid although module() may add a page, since a std::map does
      // not move its elements.
      module(moduleName)
          .add("Functions", "- [`" + std::string(row.name) + "()`](/reference/" + p.slug + "): " +
                                std::string(row.doc) + "\n");
      // Keyed by the bare module name, which is also the module page's title; contents() finds the
      // children by that title.
      children_[std::string(moduleName)].emplace_back(p.slug, p.title);
    } else {
      looseFunctions_.emplace_back(p.slug, p.title);
    }
  }

  void constructor(const NativeEntry& row) {
    // Constructors have no owner in the signature table, and their notes are listed under the
    // type's name alone.
    const std::vector<Param> ps = params("", row.name, std::string(row.name));
    // Keyword-only markers are left out of the heading, which keeps its anchor short.
    const std::string heading = "## `" + callText(row.name, ps) + "`\n\n";
    RefPage& p = type(row.name);
    if (p.intro.empty()) p.intro = std::string(row.doc);
    p.head = heading + paramTable(ps);
    p.example = exampleText(std::string(row.name));
    if (std::find(std::begin(kShapes), std::end(kShapes), row.name) != std::end(kShapes)) {
      RefPage& shapes = type("Shapes");
      // Appended, because the shapes share this one head, while each shape's own page has its head
      // set outright. The example goes to the shape's own page and is not repeated here.
      shapes.head += heading + std::string(row.doc) + "\n\n" + paramTable(ps);
      p.outro = "All shapes are described together on the [Shapes](/reference/tavlo/Shapes) page.\n";
      // Shapes stay out of types_, so the contents show them as children of the Shapes entry
      // instead of among the types.
      shapeChildren_.emplace_back(p.slug, p.title);
    } else {
      types_.push_back(p.symbol);
    }
  }

  void globalProperty(const NativeEntry& row) {
    const size_t dot = row.name.rfind('.');
    // A global name without a module has no page of its own. It is described under the type that
    // kLooseNames gives as its owner, and a name not in that list is left out.
    if (dot == std::string_view::npos) {
      for (const LoosePage& loose : kLooseNames) {
        if (loose.name == row.name) {
          type(loose.owner).add("Constants", "### `" + std::string(row.name) + "`\n\n" + std::string(row.doc) + "\n\n");
        }
      }
      return;
    }
    std::string text = "### `" + std::string(row.name) + "`\n\n" + std::string(row.doc) + accessLine(row) + "\n\n";
    // A property whose value is an object with a page of its own gets a link there, unless that
    // page is the very module page being written.
    if (const ReceiverPage* target = receiverPage(row.result_receiver)) {
      std::string slug(target->symbol);
      std::replace(slug.begin(), slug.end(), '.', '/');
      if (target->symbol != "tavlo." + std::string(row.name.substr(0, dot))) {
        // The 6 is the length of "tavlo.", which the visible names leave out.
        text += "See [" + std::string(target->symbol.substr(6)) + "](/reference/" + slug + ").\n\n";
      }
      // Objects below input get their page here even if no member row has made one, with the
      // property's text as intro when there is none. They are listed as children of the module.
      if (target->symbol.starts_with("tavlo.input.")) {
        RefPage& sub = page(std::string(target->symbol), target->symbol.substr(6));
        if (sub.intro.empty()) sub.intro = std::string(row.doc);
        const std::string parent(row.name.substr(0, dot));
        // Several properties can lead to the same object, which must appear only once in the
        // contents.
        if (std::find_if(children_[parent].begin(), children_[parent].end(),
                         [&](const auto& c) { return c.first == sub.slug; }) == children_[parent].end()) {
          children_[parent].emplace_back(sub.slug, sub.title);
        }
      }
    }
    module(row.name.substr(0, dot)).add("Properties", text);
  }

  void member(const NativeEntry& row) {
    const ReceiverPage* target = receiverPage(row.receiver);
    // Members of a receiver without a page are left out of the reference.
    if (!target) return;
    RefPage& p = page(std::string(target->symbol), target->symbol.substr(6));
    if (p.intro.empty()) {
      for (const TypeIntro& t : kTypeIntros) {
        if (t.name == p.title) p.intro = t.text;
      }
      // These three have no constructor row that would put them into types_, so their first member
      // row does. That row also fills the intro just above, which is why later rows skip the
      // block.
      if (p.title == "Entity" || p.title == "Animation" || p.title == "TileHit") {
        if (std::find(types_.begin(), types_.end(), p.symbol) == types_.end()) types_.push_back(p.symbol);
      }
    }
    if (row.kind == NativeKind::function) {
      // The notes know a method by owner and name, such as "Entity.tween"; the example further
      // down is found by the same key.
      const std::vector<Param> ps = params(target->owner, row.name, std::string(target->owner) + "." +
                                                                         std::string(row.name));
      // A call reached through another object shows its path; its parameters
      // stand in the table only.
      const std::string heading = target->prefix.empty()
                                      ? callText(row.name, ps)
                                      : std::string(target->prefix) + std::string(row.name) + "()";
      // A method on an object whose rows go under a properties section is moved to "Methods". Any
      // other section name holds properties and methods together.
      const std::string_view section = target->section == "Properties" || target->section == "Component properties"
                                           ? std::string_view("Methods")
                                           : target->section;
      p.add(section, "### `" + heading + "`\n\n" + std::string(row.doc) + "\n\n" + paramTable(ps) +
                         returnsLine(row.return_type) +
                         exampleText(std::string(target->owner) + "." + std::string(row.name)));
    } else {
      // The prefix is put directly before the name, so it must end with its own dot.
      p.add(target->section, "### `" + std::string(target->prefix) + std::string(row.name) + "`\n\n" +
                                 std::string(row.doc) + accessLine(row) + "\n\n");
    }
  }

  std::string startPage() const {
    std::string out =
        "---\ntitle: Tavlo reference\nsymbol: tavlo\n---\n# Tavlo reference\n\n"
        "Every name a game script can use without importing it: the modules (`world`, `input`, `time`…) and "
        "the types of the things in a game (`Entity`, `Sprite`, `Sound`…). A module function has a page of its "
        "own; a type's page lists its properties and methods.\n\n## Modules\n\n";
    for (const std::string& symbol : modules_) {
      const RefPage& page = pages_.at(symbol);
      // The net module is missing from this list only; its page is still written and contents()
      // still lists it.
      if (page.title != "net") out += "- [" + page.title + "](/reference/" + page.slug + "): " + page.intro + "\n";
    }
    out += "\n## Types\n\n";
    for (const std::string& symbol : types_) {
      const RefPage& page = pages_.at(symbol);
      out += "- [" + page.title + "](/reference/" + page.slug + ")\n";
    }
    out += "- [Shapes](/reference/tavlo/Shapes): `Rect`, `Circle`, `Line`, `Triangle` and `Polyline`\n";
    return out;
  }

  // Escapes quotes and backslashes and nothing else, so the text must not contain line breaks or
  // other control characters.
  static std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }

  static std::string item(const std::string& slug, const std::string& title,
                          const std::vector<std::pair<std::string, std::string>>* children) {
    std::string out = "{\"slug\": " + jsonText(slug) + ", \"title\": " + jsonText(title);
    // Without children the key is left out entirely, whether the pointer is null or the list is
    // empty.
    if (children && !children->empty()) {
      out += ", \"children\": [";
      for (size_t i = 0; i < children->size(); ++i) {
        if (i) out += ", ";
        out += "{\"slug\": " + jsonText((*children)[i].first) + ", \"title\": " + jsonText((*children)[i].second) + "}";
      }
      out += "]";
    }
    return out + "}";
  }

  // Builds the contents by hand as JSON text. docsJson is copied in unchecked, so it has to be a
  // valid JSON array; an empty text becomes "[]". The entry for the start page comes first, then
  // the modules, then the functions outside any module.
  std::string contents(std::string_view docsJson) const {
    std::vector<std::string> modules = {item("tavlo", "tavlo", nullptr)};
    for (const std::string& symbol : modules_) {
      const RefPage& page = pages_.at(symbol);
      const auto kids = children_.find(page.title);
      modules.push_back(item(page.slug, page.title, kids == children_.end() ? nullptr : &kids->second));
    }
    for (const auto& [slug, title] : looseFunctions_) modules.push_back(item(slug, title, nullptr));
    std::vector<std::string> types;
    for (const std::string& symbol : types_) types.push_back(item(pages_.at(symbol).slug, pages_.at(symbol).title, nullptr));
    types.push_back(item("tavlo/Shapes", "Shapes", &shapeChildren_));
    const auto list = [](const std::vector<std::string>& items) {
      std::string out;
      // The separator goes before an item, so there is no comma after the last one, which JSON
      // does not allow.
      for (size_t i = 0; i < items.size(); ++i) out += (i ? ",\n    " : "\n    ") + items[i];
      return out;
    };
    return "{\n\"docs\": " + std::string(docsJson.empty() ? std::string_view("[]") : docsJson) +
           ",\n\"reference\": [\n  {\"title\": " + jsonText(kModulesSection) + ", \"items\": [" + list(modules) +
           "]},\n  {\"title\": " + jsonText(kTypesSection) + ", \"items\": [" + list(types) + "]}\n]\n}\n";
  }

  // Both maps are held by reference and have to outlive the writer.
  const std::map<std::string, std::vector<ParameterNote>>& notes_;
  const std::map<std::string, std::string>& examples_;
  std::set<std::string> placed_;  // the example symbols given a place
  // References to pages are kept while others are added, which std::map allows; a container that
  // moves its elements would break function() and constructor().
  std::map<std::string, RefPage> pages_;  // by symbol
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> children_;  // module: (slug, title)
  std::vector<std::pair<std::string, std::string>> looseFunctions_;
  std::vector<std::pair<std::string, std::string>> shapeChildren_;
  std::vector<std::string> types_;    // type page symbols in table order
  std::vector<std::string> modules_;  // module page symbols in table order
};

}  // namespace

bool readParameterNotes(std::string_view text, std::map<std::string, std::vector<ParameterNote>>& out,
                        std::string& error) {
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Files with Windows line ends read the same as others.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (trim(line).empty() || line.starts_with('#')) continue;
    std::vector<std::string_view> fields;
    size_t at = 0;
    // A field counts once a tab ends it, and the rest of the line is the meaning, which may
    // therefore contain tabs itself. "Sprite", tab, "image", two tabs and a text give an empty
    // default, so the parameter is required.
    while (fields.size() < 3) {
      const size_t tab = line.find('\t', at);
      if (tab == std::string_view::npos) break;
      fields.push_back(line.substr(at, tab - at));
      at = tab + 1;
    }
    if (fields.size() < 3) {
      error = "line " + std::to_string(lineNumber) + ": expected symbol, parameter, default and meaning";
      return false;
    }
    // Only the meaning is trimmed; spaces beside the other tabs become part of the symbol, name or
    // default. Lines read before an error stay in out.
    out[std::string(fields[0])].push_back(
        {std::string(fields[1]), std::string(fields[2]), std::string(trim(line.substr(at)))});
  }
  return true;
}

bool readExamples(std::string_view text, std::map<std::string, std::string>& out, std::string& error) {
  std::string symbol;
  std::string body;
  int lineNumber = 0;
  int openedAt = 0;
  // Stores the example read so far. It runs at the next heading and again at the end of the text,
  // and reports errors with the line where the example was opened. With no example open it does
  // nothing and succeeds.
  const auto close = [&]() {
    if (symbol.empty()) return true;
    // Blank lines around an example are no part of it.
    const size_t first = body.find_first_not_of(" \t\r\n");
    const std::string trimmed =
        first == std::string::npos ? std::string() : body.substr(first, body.find_last_not_of(" \t\r\n") + 1 - first);
    if (trimmed.empty()) {
      error = "line " + std::to_string(openedAt) + ": the example of " + symbol + " has no text";
      return false;
    }
    // emplace() keeps the first example and reports that the symbol is taken, where operator[]
    // would silently replace it.
    if (!out.emplace(symbol, trimmed).second) {
      error = "line " + std::to_string(openedAt) + ": a second example of " + symbol;
      return false;
    }
    return true;
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The space matters: a deeper heading such as "### Notes" does not match and stays part of the
    // example.
    if (line.starts_with("## ")) {
      // Must come before symbol and body are overwritten, as it stores the example they still
      // hold.
      if (!close()) return false;
      symbol = std::string(trim(line.substr(3)));
      body.clear();
      openedAt = lineNumber;
      continue;
    }
    if (!symbol.empty()) body += std::string(line) + "\n";
  }
  // No heading follows the last example, so it is stored here.
  return close();
}

std::map<std::string, std::string> referenceFiles(const std::map<std::string, std::vector<ParameterNote>>& notes,
                                                  const std::map<std::string, std::string>& examples,
                                                  std::string_view docsJson, std::vector<std::string>* unplaced) {
  Writer writer(notes, examples);
  writer.run();
  // Asked for after run(), which is when examples are given their places; before it every example
  // would count as unplaced.
  if (unplaced) *unplaced = writer.unplaced();
  return writer.files(docsJson);
}

std::map<std::string, std::string> referenceFiles(const std::map<std::string, std::vector<ParameterNote>>& notes,
                                                  std::string_view docsJson) {
  // The empty map lives until this call returns, long enough for the writer, which refers to it
  // only inside the call.
  return referenceFiles(notes, {}, docsJson, nullptr);
}

}  // namespace tavlo_help_reference
