// What the caret stands on and which names fit there.
#include "editor/code/completion.h"

#include <algorithm>
#include <iterator>

#include "editor/code/api_table.h"
#include "editor/code/navigation.h"
#include "editor/base/number_text.h"
#include "script/front/arena.h"
#include "script/front/binder.h"
#include "script/front/module_interface.h"
#include "script/front/name_tables.h"
#include "script/front/parser.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

namespace ts = tavlo_script;

// Works out from the lexer's tokens what is being typed at a position, and builds the rows that
// fit there. completion_context yields the word so far, the range to replace and, after a dot, the
// receiver with its type; completions then ranks either that type's members or the names usable on
// their own. Project modules take a second path: module_api parses a module's source into ready
// rows, and project_member_completions filters those by receiver and prefix. In both paths a name
// needs a fuzzy score above zero to be offered.
constexpr uint64_t kModuleSymbolCapacity = 16384;
constexpr uint64_t kModuleArenaChunk = 256 * 1024;
// Applies to the name and range only; the default value is appended after the cut, so it stays
// visible.
constexpr size_t kSettingDetailLimit = 95;
constexpr int kGeneralPrecision = 6;  // "%g"
// The penalties rank the sources and also raise the bar, since a row needs more than zero after
// the deduction. For a fuzzy score of 90, a symbol is left with 40 and a built-in with 15, while a
// keyword drops out at -10.
constexpr int32_t kSymbolPenalty = 50;
constexpr int32_t kKeywordPenalty = 100;
constexpr int32_t kBuiltinPenalty = 75;

constexpr std::string_view kCompletionKeywords[] = {"def",    "if",     "elif", "else", "for",  "while",  "return",
                                          "break",  "continue", "pass", "import", "from", "as", "with",
                                          "lambda", "and",    "or",   "not",  "in",   "is",     "global"};
// Offered only if the script front end lists the name too; see the check in completions.
constexpr std::string_view kCompletionBuiltins[] = {"print", "len",      "range",  "int",   "float",     "str",     "list",
                                          "dict",  "abs",      "min",    "max",   "round",     "enumerate", "zip",
                                          "sorted", "reversed", "type",  "isinstance", "hasattr", "getattr"};

struct TypeKey {
  std::string_view key;
  std::string_view type;
};

// Matched against the entire receiver, while the attribute table further down is matched against
// its last word only.
constexpr TypeKey kPathTypes[] = {
    {"input.keyboard", "Keyboard"},       {"input.mouse", "Mouse"},
    {"input.mouse.left", "MouseButton"},  {"input.mouse.right", "MouseButton"},
    {"input.mouse.middle", "MouseButton"}, {"input.touches", "Touches"},
    {"input.gamepads", "Gamepads"},       {"render.bloom", "RenderEffect"},
    {"render.scanlines", "RenderEffect"}, {"render.curvature", "RenderEffect"},
    {"render.vignette", "RenderEffect"},  {"render.aberration", "RenderEffect"},
};
constexpr TypeKey kGlobalTypes[] = {{"world", "World"}, {"input", "Input"},   {"screen", "Screen"}, {"time", "Time"},
                                    {"random", "Random"}, {"render", "Render"}, {"draw", "Draw"}};
constexpr TypeKey kAttributeTypes[] = {{"body", "GridBody"},     {"map", "GridMap"},     {"camera", "Camera"},
                                       {"tweens", "Tweens"},     {"animations", "Animations"}, {"sound", "Sound"},
                                       {"music", "Music"},       {"mesh", "Mesh"},       {"text", "TextComponent"}};

template <size_t N>
std::string_view lookup(const TypeKey (&table)[N], std::string_view key) {
  for (const TypeKey& row : table) {
    if (row.key == key) return row.type;
  }
  return {};
}

bool is_dot(std::string_view line, const Token& t) {
  // The length test keeps longer operators that begin with a dot from passing as a member access.
  return (t.kind == TokenKind::punct || t.kind == TokenKind::op) && t.end - t.start == 1 &&
         line[static_cast<size_t>(t.start)] == '.';
}

// The dotted receiver whose last "." ends at `column`.
std::string receiver_chain(std::string_view line, const std::vector<Token>& tokens, int32_t dot_start) {
  // Walks left from the dot, alternating word and dot, as long as the tokens touch. For
  // "self.body." it collects "body" and then "self". Anything else ends the walk, so "get().body."
  // gives just "body", and "get()." gives an empty chain.
  std::vector<std::string_view> words;
  int32_t column = dot_start;
  for (;;) {
    const Token* word = nullptr;
    for (const Token& t : tokens) {
      if (is_word_token(t.kind) && t.end == column) word = &t;
    }
    if (!word) break;
    words.push_back(token_text(line, *word));
    const Token* dot = nullptr;
    for (const Token& t : tokens) {
      if (is_dot(line, t) && t.end == word->start) dot = &t;
    }
    if (!dot) break;
    column = dot->start;
  }
  std::string chain;
  // The words were collected from right to left, so they are joined from the back.
  for (size_t i = words.size(); i-- > 0;) {
    chain += words[i];
    if (i > 0) chain += '.';
  }
  return chain;
}

std::string member_detail(std::string_view owner, std::string_view name, CompletionKind kind) {
  // Only things that can be called have a signature to show.
  if (kind != CompletionKind::function && kind != CompletionKind::type) return {};
  Signature s;
  return api_signature(owner, name, s, false) ? s.text() : std::string();
}

bool contains(const std::vector<std::string_view>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void sort_by_score(std::vector<CompletionItem>& rows) {
  // The sort is stable, so rows with equal scores keep the order of their source.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
}

void drop_exact_single(std::vector<CompletionItem>& rows, std::string_view prefix) {
  // A single row that equals what is already typed would add nothing, so the list is emptied.
  if (rows.size() == 1 && rows[0].label == prefix) rows.clear();
}

// Builds text such as "speed: tune(0, 10) = 5". Settings of kind 1 get empty brackets, and a
// default that is not a number or a boolean is left out.
std::string setting_detail(const ts::InterfaceSetting& s) {
  std::string detail = s.name + ": tune(";
  if (s.kind != 1) {
    detail += std::string(formatGeneral(s.min, kGeneralPrecision).view()) + ", " +
              std::string(formatGeneral(s.max, kGeneralPrecision).view());
  }
  detail += ")";
  if (detail.size() > kSettingDetailLimit) detail.resize(kSettingDetailLimit);
  const ts::Value& d = s.default_value;
  if (d.is_float()) {
    detail += " = " + std::string(formatGeneral(d.f, kGeneralPrecision).view());
  } else if (d.is_int()) {
    detail += " = " + std::to_string(d.i);
  } else if (d.is_bool()) {
    detail += d.b ? " = True" : " = False";
  }
  return detail;
}

// Where a name row comes from, in the order the sources are offered.
enum class Source : uint8_t { global, symbol, keyword, builtin };

struct Candidate {
  int32_t score;
  uint32_t order;  // among the offered rows: keeps the sources' order among equal scores
  Source source;
  uint32_t index;  // into its source
};

// The labels already offered: open addressing over views of the sources' texts,
// sized once, so that offering thousands of names allocates once.
class LabelSet {
 public:
  explicit LabelSet(size_t most) {
    // The capacity is a power of two so that a mask can replace the modulo, and at least twice the
    // number of labels, so a free slot always ends the probing. For 100 labels it doubles from 16
    // up to 256.
    size_t capacity = 16;
    while (capacity < most * 2) capacity *= 2;
    slots_.resize(capacity);
  }
  // False when the label is already there.
  bool insert(std::string_view label) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(label) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (!slot.used) {
        // Only a view is stored, so the text behind the label has to outlive the set.
        slot = {label, true};
        return true;
      }
      if (slot.label == label) return false;
    }
  }

 private:
  struct Slot {
    std::string_view label;
    bool used = false;
  };
  std::vector<Slot> slots_;
};

}  // namespace

bool is_word_token(TokenKind kind) {
  return kind == TokenKind::name || kind == TokenKind::keyword || kind == TokenKind::function ||
         kind == TokenKind::builtin || kind == TokenKind::type || kind == TokenKind::decorator;
}

// A context that keeps its default kind means that nothing should be offered. The position is
// clamped first, so one outside the text is accepted.
CompletionContext completion_context(const Editor& editor, Pos pos) {
  const Pos p = editor.buffer.clamp(pos);
  CompletionContext ctx;
  ctx.line = p.line;
  ctx.start = ctx.end = p.column;
  if (p.column == 0) return ctx;
  const std::string& line = editor.buffer.lines[static_cast<size_t>(p.line)];
  const std::vector<Token>& tokens = editor.lexer.lines[static_cast<size_t>(p.line)].tokens;
  const Token* at = nullptr;
  for (const Token& t : tokens) {
    // Picks the token that contains the caret or ends at it, not one that begins there. In "ab.",
    // column 2 belongs to "ab" and column 3 to the dot.
    if (t.start < p.column && t.end >= p.column) at = &t;
  }
  if (!at) return ctx;
  // Right after a dot there is no prefix yet, and start and end both stay at the caret, so
  // accepting a row inserts without replacing.
  if (is_dot(line, *at) && at->end == p.column) {
    ctx.receiver = receiver_chain(line, tokens, at->start);
    if (ctx.receiver.empty()) return ctx;
    ctx.kind = ContextKind::member;
    ctx.type = infer_type(editor, ctx.receiver, p);
    return ctx;
  }
  if (!is_word_token(at->kind)) return ctx;
  // At its end a keyword may still be the start of a longer name, as "in" is of "input"; with the
  // caret inside it, nothing is offered.
  if (at->kind == TokenKind::keyword && at->end != p.column) return ctx;
  // The prefix stops at the caret but the range runs to the end of the word. With the caret after
  // "pos" in "position", rows are matched against "pos" and all eight characters are replaced.
  ctx.prefix = line.substr(static_cast<size_t>(at->start), static_cast<size_t>(p.column - at->start));
  ctx.start = at->start;
  ctx.end = at->end;
  const Token* dot = nullptr;
  for (const Token& t : tokens) {
    if (is_dot(line, t) && t.end == at->start) dot = &t;
  }
  if (!dot) {
    ctx.kind = ContextKind::name;
    return ctx;
  }
  ctx.receiver = receiver_chain(line, tokens, dot->start);
  // The dot follows something that is not a name, such as a closing bracket. Offering plain names
  // there would be wrong, so the context is reset to nothing.
  if (ctx.receiver.empty()) {
    ctx.prefix.clear();
    ctx.start = ctx.end = p.column;
    return ctx;
  }
  ctx.kind = ContextKind::member;
  ctx.type = infer_type(editor, ctx.receiver, p);
  return ctx;
}

// Goes by the text of the expression alone, from the most specific table to the least:
// "input.mouse" is found as a path, "world" as a global, and "self.body" by its last word.
// Everything else is taken for an Entity, including a bare "body", as the attribute table needs a
// dot.
std::string infer_type(const Editor&, std::string_view expression, Pos) {
  if (std::string_view t = lookup(kPathTypes, expression); !t.empty()) return std::string(t);
  if (std::string_view t = lookup(kGlobalTypes, expression); !t.empty()) return std::string(t);
  if (const size_t dot = expression.rfind('.'); dot != std::string_view::npos) {
    if (std::string_view t = lookup(kAttributeTypes, expression.substr(dot + 1)); !t.empty()) return std::string(t);
  }
  return "Entity";
}

std::vector<CompletionItem> completions(const CompletionContext& ctx, const std::vector<Symbol>& symbols) {
  std::vector<CompletionItem> rows;
  if (ctx.kind == ContextKind::member) {
    const ApiType* type = api_type_named(ctx.type);
    // A type without an entry in the API table has no members to offer.
    if (!type) return rows;
    for (const ApiMember& m : type->members) {
      const int32_t score = fuzzy_score(ctx.prefix, m.name);
      if (score <= 0) continue;
      CompletionItem item;
      item.label = m.name;
      item.insert = m.insert;
      item.kind = m.kind == MemberKind::method ? CompletionKind::function : CompletionKind::property;
      item.detail = member_detail(ctx.type, m.name, item.kind);
      item.doc = localised_doc(m.doc);
      item.score = score;
      rows.push_back(std::move(item));
    }
    // Without a prefix there is nothing to rank by, so the members stay in the order of the API
    // table.
    if (!ctx.prefix.empty()) sort_by_score(rows);
    drop_exact_single(rows, ctx.prefix);
    return rows;
  }
  if (ctx.kind != ContextKind::name) return rows;
  // Fetched on the first call and then kept, as the lists are consulted for every name on every
  // keystroke.
  static const std::vector<std::string_view> globals = ts::tavlo_global_names();
  static const std::vector<std::string_view> builtins = ts::builtin_names();
  // Every source is scored first and only the rows that make the cut are built:
  // a module's symbols can run to thousands, and this runs on every keystroke.
  std::vector<Candidate> candidates;
  // The set never grows, so its size must cover every source in full. A source added below has to
  // be added to this sum as well.
  LabelSet offered(completion_globals().size() + symbols.size() + std::size(kCompletionKeywords) + std::size(kCompletionBuiltins));
  const auto consider = [&](Source source, uint32_t index, std::string_view label, int32_t score) {
    // The first source to offer a label keeps it: a symbol called "print" hides the built-in, and
    // a symbol listed twice shows once. The score is tested first, so a name that is dropped does
    // not claim its label.
    if (score <= 0 || !offered.insert(label)) return;
    candidates.push_back({score, static_cast<uint32_t>(candidates.size()), source, index});
  };
  const std::vector<CompletionGlobal>& table = completion_globals();
  for (uint32_t i = 0; i < table.size(); ++i) {
    const CompletionGlobal& g = table[i];
    // Names the binder does not know as globals are skipped. Keywords are exempt, since they are
    // not globals.
    if (static_cast<CompletionKind>(g.kind) != CompletionKind::keyword && !contains(globals, g.name)) continue;
    consider(Source::global, i, g.name, fuzzy_score(ctx.prefix, g.name));
  }
  for (uint32_t i = 0; i < symbols.size(); ++i) {
    consider(Source::symbol, i, symbols[i].name, fuzzy_score(ctx.prefix, symbols[i].name) - kSymbolPenalty);
  }
  for (uint32_t i = 0; i < std::size(kCompletionKeywords); ++i) {
    consider(Source::keyword, i, kCompletionKeywords[i], fuzzy_score(ctx.prefix, kCompletionKeywords[i]) - kKeywordPenalty);
  }
  for (uint32_t i = 0; i < std::size(kCompletionBuiltins); ++i) {
    if (!contains(builtins, kCompletionBuiltins[i])) continue;
    consider(Source::builtin, i, kCompletionBuiltins[i], fuzzy_score(ctx.prefix, kCompletionBuiltins[i]) - kBuiltinPenalty);
  }
  const size_t kept = std::min(candidates.size(), kNameCompletionLimit);
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<ptrdiff_t>(kept), candidates.end(),
                    [](const Candidate& a, const Candidate& b) {
                      // partial_sort is not stable, so the order of offering settles equal scores;
                      // without it, tied rows could change places between keystrokes.
                      return a.score != b.score ? a.score > b.score : a.order < b.order;
                    });
  for (size_t k = 0; k < kept; ++k) {
    const Candidate& c = candidates[k];
    CompletionItem item;
    item.score = c.score;
    switch (c.source) {
      case Source::global: {
        const CompletionGlobal& g = table[c.index];
        item.label = g.name;
        item.insert = g.insert;
        item.kind = static_cast<CompletionKind>(g.kind);
        // The empty owner asks for a signature at the top level rather than for a member of a
        // type.
        item.detail = member_detail("", g.name, item.kind);
        item.doc = localised_doc(g.doc);
        break;
      }
      case Source::symbol: {
        const Symbol& s = symbols[c.index];
        item.label = item.insert = s.name;
        switch (s.kind) {
          case SymbolKind::function:
            item.kind = CompletionKind::function;
            // Only the inserted text gets the bracket; the label stays the plain name, which the
            // prefix and duplicate checks compare.
            item.insert += "(";
            break;
          case SymbolKind::component:
          case SymbolKind::class_:
            item.kind = CompletionKind::type;
            break;
          case SymbolKind::module:
            item.kind = CompletionKind::module;
            break;
          default:
            item.kind = CompletionKind::variable;
            break;
        }
        break;
      }
      case Source::keyword:
        item.label = item.insert = kCompletionKeywords[c.index];
        item.kind = CompletionKind::keyword;
        break;
      case Source::builtin:
        item.label = kCompletionBuiltins[c.index];
        item.insert = item.label + "(";
        item.kind = CompletionKind::function;
        break;
    }
    rows.push_back(std::move(item));
  }
  drop_exact_single(rows, ctx.prefix);
  return rows;
}

// Always returns the module's name, but no rows if the source does not parse without diagnostics,
// so callers have to cope with an empty list.
ModuleApi module_api(std::string_view name, std::string_view source) {
  ModuleApi api;
  api.name = name;
  // The syntax tree and the names refer to this table and arena, so both must live until the last
  // use of the parsed module below. The rows keep strings of their own and can outlast them.
  ts::SymbolTable symbols(kModuleSymbolCapacity);
  ts::Arena arena(kModuleArenaChunk, ts::ArenaGrowth::growable);
  const ts::ParseResult parsed = ts::parse(source, symbols, arena);
  if (!parsed.module || !parsed.diagnostics.empty()) return api;
  const ts::ModuleInterface iface = ts::extract_interface(parsed.module, source, symbols);
  for (const ts::InterfaceFunction& f : iface.functions) {
    // These functions are left out of the rows a module offers to other scripts.
    if (f.name == "start" || f.name == "update" || f.name.starts_with("on_hit_")) continue;
    CompletionItem item;
    item.label = f.name;
    item.insert = f.name + "(";
    item.kind = CompletionKind::function;
    item.detail = f.signature;
    // Only the first line of the description is used; without a line break, find returns npos and
    // substr takes it all.
    item.doc = f.doc.substr(0, f.doc.find('\n'));
    api.items.push_back(std::move(item));
  }
  for (const ts::InterfaceSetting& s : iface.settings) {
    CompletionItem item;
    item.label = item.insert = s.name;
    item.kind = CompletionKind::variable;
    item.detail = setting_detail(s);
    item.doc = s.label;
    api.items.push_back(std::move(item));
  }
  // Every other name the module's body binds is one of its members too: the
  // checker accepts `module.NAME` for each of them.
  const ts::ModuleScopes scopes = ts::bind_module(parsed.module->body, symbols, ts::ScopesWanted::defs);
  // Has to come after the functions and settings: a name that already has a row is skipped, so the
  // richer row with a signature or range wins over the bare one made here.
  for (const ts::Binding& binding : scopes.module().bindings) {
    CompletionKind kind = CompletionKind::variable;
    switch (binding.kind) {
      case ts::BindingKind::target:
      case ts::BindingKind::import_member:
      case ts::BindingKind::handler: break;
      case ts::BindingKind::component: kind = CompletionKind::type; break;
      case ts::BindingKind::import_module: kind = CompletionKind::module; break;
      default: continue;  // functions come from the interface; the rest binds nothing here
    }
    const std::string_view name = symbols.text(binding.name);
    // A leading underscore marks a name as internal by Python's convention, so it is not offered.
    if (name.empty() || name.front() == '_') continue;
    if (std::any_of(api.items.begin(), api.items.end(), [&](const CompletionItem& row) { return row.label == name; })) {
      continue;
    }
    CompletionItem item;
    item.label = item.insert = name;
    item.kind = kind;
    api.items.push_back(std::move(item));
  }
  for (const ts::InterfaceComponent& c : iface.components) {
    // A component's fields are kept apart from the module's own rows, because they are offered
    // after a receiver that ends in the component's name.
    ModuleComponent component{c.name, {}};
    for (const ts::InterfaceField& field : c.fields) {
      CompletionItem item;
      item.label = item.insert = field.name;
      item.kind = CompletionKind::property;
      item.detail = field.name + ": " + field.type;
      component.fields.push_back(std::move(item));
    }
    api.components.push_back(std::move(component));
  }
  return api;
}

// Compares the entire receiver, so "enemy" matches a module of that name and "enemy.body" does
// not.
bool names_module(const CompletionContext& ctx, const std::vector<ModuleApi>& apis) {
  return ctx.kind == ContextKind::member &&
         std::any_of(apis.begin(), apis.end(), [&](const ModuleApi& api) { return api.name == ctx.receiver; });
}

std::vector<CompletionItem> project_member_completions(const CompletionContext& ctx,
                                                       const std::vector<ModuleApi>& apis) {
  std::vector<CompletionItem> rows;
  if (ctx.kind != ContextKind::member || ctx.receiver.empty()) return rows;
  const std::vector<CompletionItem>* source = nullptr;
  for (const ModuleApi& api : apis) {
    // A module name takes precedence over a component name. There is no early exit, so of several
    // matches the last one is used, here and in the component search below.
    if (api.name == ctx.receiver) source = &api.items;
  }
  if (!source) {
    // A component is recognised only as the last word of a dotted receiver: "self.Health" finds
    // the fields of Health, a bare "Health" does not.
    if (const size_t dot = ctx.receiver.rfind('.'); dot != std::string::npos) {
      const std::string_view last = std::string_view(ctx.receiver).substr(dot + 1);
      for (const ModuleApi& api : apis) {
        for (const ModuleComponent& c : api.components) {
          if (c.name == last) source = &c.fields;
        }
      }
    }
  }
  if (!source) return rows;
  for (const CompletionItem& item : *source) {
    const int32_t score = fuzzy_score(ctx.prefix, item.label);
    if (score <= 0) continue;
    // The row is copied before its score is set, so the module's own rows stay unchanged and can
    // serve the next prefix.
    rows.push_back(item);
    rows.back().score = score;
  }
  if (!ctx.prefix.empty()) sort_by_score(rows);
  drop_exact_single(rows, ctx.prefix);
  return rows;
}

std::vector<std::string> completion_member_names(std::string_view type) {
  std::vector<std::string> out;
  // An unknown type gives an empty list.
  if (const ApiType* t = api_type_named(type)) {
    for (const ApiMember& m : t->members) out.emplace_back(m.name);
  }
  return out;
}

std::vector<std::string> completion_top_level_names() {
  std::vector<std::string> out;
  // Takes the whole table, without the check against the binder's globals that completions makes.
  for (const CompletionGlobal& g : completion_globals()) out.emplace_back(g.name);
  return out;
}

}  // namespace tvu::code
