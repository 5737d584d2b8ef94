// What the caret stands on and which names fit there.
#include "editor/code/completion.h"

#include <algorithm>
#include <unordered_set>

#include "editor/code/api_table.h"
#include "editor/code/navigation.h"
#include "editor/foundation/number_text.h"
#include "script/front/arena.h"
#include "script/front/module_interface.h"
#include "script/front/name_tables.h"
#include "script/front/parser.h"

namespace tvu::code {
namespace {

namespace ts = tavlo_script;

constexpr uint64_t kModuleSymbolCapacity = 16384;
constexpr uint64_t kModuleArenaChunk = 256 * 1024;
constexpr size_t kSettingDetailLimit = 95;
constexpr int kGeneralPrecision = 6;  // "%g"
constexpr int32_t kSymbolPenalty = 50;
constexpr int32_t kKeywordPenalty = 100;
constexpr int32_t kBuiltinPenalty = 75;

constexpr std::string_view kKeywords[] = {"def",    "if",     "elif", "else", "for",  "while",  "return",
                                          "break",  "continue", "pass", "import", "from", "as", "with",
                                          "lambda", "and",    "or",   "not",  "in",   "is",     "global"};
constexpr std::string_view kBuiltins[] = {"print", "len",      "range",  "int",   "float",     "str",     "list",
                                          "dict",  "abs",      "min",    "max",   "round",     "enumerate", "zip",
                                          "sorted", "reversed", "type",  "isinstance", "hasattr", "getattr"};

struct TypeKey {
  std::string_view key;
  std::string_view type;
};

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
  return (t.kind == TokenKind::punct || t.kind == TokenKind::op) && t.end - t.start == 1 &&
         line[static_cast<size_t>(t.start)] == '.';
}

std::string_view token_text(std::string_view line, const Token& t) {
  return line.substr(static_cast<size_t>(t.start), static_cast<size_t>(t.end - t.start));
}

// The dotted receiver whose last "." ends at `column`.
std::string receiver_chain(std::string_view line, const std::vector<Token>& tokens, int32_t dot_start) {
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
  for (size_t i = words.size(); i-- > 0;) {
    chain += words[i];
    if (i > 0) chain += '.';
  }
  return chain;
}

std::string member_detail(std::string_view owner, std::string_view name, CompletionKind kind) {
  if (kind != CompletionKind::function && kind != CompletionKind::type) return {};
  Signature s;
  return api_signature(owner, name, s, false) ? s.text() : std::string();
}

bool contains(const std::vector<std::string_view>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void sort_by_score(std::vector<CompletionItem>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
}

void drop_exact_single(std::vector<CompletionItem>& rows, std::string_view prefix) {
  if (rows.size() == 1 && rows[0].label == prefix) rows.clear();
}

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

}  // namespace

bool is_word_token(TokenKind kind) {
  return kind == TokenKind::name || kind == TokenKind::keyword || kind == TokenKind::function ||
         kind == TokenKind::builtin || kind == TokenKind::type || kind == TokenKind::decorator;
}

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
    if (t.start < p.column && t.end >= p.column) at = &t;
  }
  if (!at) return ctx;
  if (is_dot(line, *at) && at->end == p.column) {
    ctx.receiver = receiver_chain(line, tokens, at->start);
    if (ctx.receiver.empty()) return ctx;
    ctx.kind = ContextKind::member;
    ctx.type = infer_type(editor, ctx.receiver, p);
    return ctx;
  }
  if (!is_word_token(at->kind)) return ctx;
  if (at->kind == TokenKind::keyword && at->end != p.column) return ctx;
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
  if (ctx.receiver.empty()) {
    ctx.prefix.clear();
    ctx.start = ctx.end = p.column;
    return ctx;
  }
  ctx.kind = ContextKind::member;
  ctx.type = infer_type(editor, ctx.receiver, p);
  return ctx;
}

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
    if (!ctx.prefix.empty()) sort_by_score(rows);
    drop_exact_single(rows, ctx.prefix);
    return rows;
  }
  if (ctx.kind != ContextKind::name) return rows;
  static const std::vector<std::string_view> globals = ts::tavlo_global_names();
  static const std::vector<std::string_view> builtins = ts::builtin_names();
  std::unordered_set<std::string> offered;
  const auto offer = [&](CompletionItem item) {
    if (item.score <= 0 || !offered.insert(item.label).second) return;
    rows.push_back(std::move(item));
  };
  for (const CompletionGlobal& g : completion_globals()) {
    const auto kind = static_cast<CompletionKind>(g.kind);
    if (kind != CompletionKind::keyword && !contains(globals, g.name)) continue;
    CompletionItem item;
    item.label = g.name;
    item.insert = g.insert;
    item.kind = kind;
    item.detail = member_detail("", g.name, kind);
    item.doc = localised_doc(g.doc);
    item.score = fuzzy_score(ctx.prefix, g.name);
    offer(std::move(item));
  }
  for (const Symbol& s : symbols) {
    const int32_t score = fuzzy_score(ctx.prefix, s.name) - kSymbolPenalty;
    if (score <= 0) continue;  // builds nothing for the many names that do not match
    CompletionItem item;
    item.label = s.name;
    item.score = score;
    switch (s.kind) {
      case SymbolKind::function:
        item.kind = CompletionKind::function;
        item.insert = s.name + "(";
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
    if (item.insert.empty()) item.insert = s.name;
    offer(std::move(item));
  }
  for (std::string_view k : kKeywords) {
    CompletionItem item;
    item.label = item.insert = k;
    item.kind = CompletionKind::keyword;
    item.score = fuzzy_score(ctx.prefix, k) - kKeywordPenalty;
    offer(std::move(item));
  }
  for (std::string_view b : kBuiltins) {
    if (!contains(builtins, b)) continue;
    CompletionItem item;
    item.label = b;
    item.insert = std::string(b) + "(";
    item.kind = CompletionKind::function;
    item.score = fuzzy_score(ctx.prefix, b) - kBuiltinPenalty;
    offer(std::move(item));
  }
  sort_by_score(rows);
  if (rows.size() > kNameCompletionLimit) rows.resize(kNameCompletionLimit);
  drop_exact_single(rows, ctx.prefix);
  return rows;
}

ModuleApi module_api(std::string_view name, std::string_view source) {
  ModuleApi api;
  api.name = name;
  ts::SymbolTable symbols(kModuleSymbolCapacity);
  ts::Arena arena(kModuleArenaChunk, ts::ArenaGrowth::growable);
  const ts::ParseResult parsed = ts::parse(source, symbols, arena);
  if (!parsed.module || !parsed.diagnostics.empty()) return api;
  const ts::ModuleInterface iface = ts::extract_interface(parsed.module, source, symbols);
  for (const ts::InterfaceFunction& f : iface.functions) {
    if (f.name == "start" || f.name == "update" || f.name.starts_with("on_hit_")) continue;
    CompletionItem item;
    item.label = f.name;
    item.insert = f.name + "(";
    item.kind = CompletionKind::function;
    item.detail = f.signature;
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
  for (const ts::InterfaceComponent& c : iface.components) {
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

std::vector<CompletionItem> project_member_completions(const CompletionContext& ctx,
                                                       const std::vector<ModuleApi>& apis) {
  std::vector<CompletionItem> rows;
  if (ctx.kind != ContextKind::member || ctx.receiver.empty()) return rows;
  const std::vector<CompletionItem>* source = nullptr;
  for (const ModuleApi& api : apis) {
    if (api.name == ctx.receiver) source = &api.items;
  }
  if (!source) {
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
    rows.push_back(item);
    rows.back().score = score;
  }
  if (!ctx.prefix.empty()) sort_by_score(rows);
  drop_exact_single(rows, ctx.prefix);
  return rows;
}

std::vector<std::string> completion_member_names(std::string_view type) {
  std::vector<std::string> out;
  if (const ApiType* t = api_type_named(type)) {
    for (const ApiMember& m : t->members) out.emplace_back(m.name);
  }
  return out;
}

std::vector<std::string> completion_top_level_names() {
  std::vector<std::string> out;
  for (const CompletionGlobal& g : completion_globals()) out.emplace_back(g.name);
  return out;
}

}  // namespace tvu::code
