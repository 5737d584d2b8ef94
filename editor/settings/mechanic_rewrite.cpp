// Translating a mechanic module's comments and docstrings, and the hash of a
// project copy that sees through translations and tune values.
#include <algorithm>
#include <cstdint>

#include "editor/base/heap_json.h"
#include "editor/base/sha256.h"
#include "editor/code/lexer.h"
#include "editor/settings/mechanic_text.h"
#include "script/front/arena.h"
#include "script/front/module_interface.h"
#include "script/front/parser.h"
#include "script/front/syntax_tree.h"

namespace tvu::mechanics {
namespace {

// Replaces comments, docstrings and tune values in a script without touching the rest of its text.
// Each finder records byte ranges of the unchanged source, and rewrite sorts these and splices the
// new text in a single pass, so no edit shifts the offsets of another. localize uses
// English-to-translation tables on the way into a project. normalisedHash runs the same machinery
// with reversed tables and hidden tune values, so that copies differing only in those hash alike.
constexpr std::string_view kHiddenTune = "\u2026";

// Bytes start up to, but not including, end of the original source give way to text.
struct Replacement {
  size_t start = 0;
  size_t end = 0;
  std::string text;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A translation comes from a downloaded mechanic: a control character (a line
// break where none may stand, a NUL) would make the script fail to read.
bool holdsControl(std::string_view text, bool lineFeedAllowed) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 reads as -61 and would pass for a control
    // character; the cast keeps translated letters usable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && !(lineFeedAllowed && c == '\n')) return true;
    if (byte == 0x7F) return true;
  }
  return false;
}

// The pointer leads into the table, so it holds only while that entry stays in place.
const std::string* lookUp(const TextTable& table, std::string_view key) {
  const auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

void commentReplacements(std::string_view source, const TextTable& comments, std::vector<Replacement>* out) {
  code::LexState state = code::LexState::normal;
  size_t lineStart = 0;
  while (lineStart <= source.size()) {
    size_t lineEnd = source.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = source.size();
    const std::string_view text = source.substr(lineStart, lineEnd - lineStart);
    // The state left by one line starts the next, so the lexer can tell a # inside a string that
    // spans lines from a real comment. Lines must therefore be read in order, from the first.
    const code::LexedLine lexed = code::lex_line(text, state);
    state = lexed.end_state;
    for (const code::Token& token : lexed.tokens) {
      if (token.kind != code::TokenKind::comment || token.start >= token.end) continue;
      const auto from = static_cast<size_t>(token.start);
      const auto to = static_cast<size_t>(token.end);
      if (text[from] != '#') continue;
      // The lookup key is the comment without its #, the blanks after it and those at its end, so
      // spacing doesn't affect the match.
      size_t body = from + 1;
      while (body < to && (text[body] == ' ' || text[body] == '\t')) ++body;
      size_t bodyEnd = to;
      while (bodyEnd > body && isBlank(text[bodyEnd - 1])) --bodyEnd;
      if (bodyEnd == body) continue;
      const std::string* mapped = lookUp(comments, text.substr(body, bodyEnd - body));
      if (mapped == nullptr || *mapped == text.substr(body, bodyEnd - body)) continue;
      // A line break would turn the comment's second line into code.
      if (holdsControl(*mapped, false)) continue;
      // A carriage return that ends the line stays with the line.
      size_t end = to;
      while (end > body && text[end - 1] == '\r') --end;
      // Token positions count from the line's start. For "x = 1  # Speed" on a line starting at
      // byte 20, the # is at 7, so bytes 27 to 34 are replaced, and the new text keeps "# " before
      // the translation.
      Replacement r;
      r.start = lineStart + from;
      r.end = lineStart + end;
      r.text.assign(text.substr(from, body - from));
      r.text += *mapped;
      out->push_back(std::move(r));
    }
    if (lineEnd == source.size()) break;
    lineStart = lineEnd + 1;
  }
}

// Whether the translation can stand between the literal's quotes as it is.
bool fitsBetween(std::string_view quote, const std::string& text) {
  // A backslash would begin an escape sequence, and the string would no longer hold the
  // translation as given.
  if (text.find('\\') != std::string::npos) return false;
  if (text.find(quote) != std::string::npos) return false;
  // A line feed may stand only in a literal with three quotes; a one-quote string ends with its
  // line.
  if (holdsControl(text, quote.size() == 3)) return false;
  // A closing quote character would run into the literal's own closing quotes.
  return text.empty() || text.back() != quote[0];
}

// Does nothing unless the statement is a bare string literal whose cleaned text is in the table.
void docstringReplacement(const tavlo_script::Node* statement, std::string_view source, const TextTable& docstrings,
                          std::vector<Replacement>* out) {
  const auto* expression = tavlo_script::node_as<tavlo_script::ExprStmtNode>(statement);
  if (expression == nullptr || expression->annotation != nullptr) return;
  const auto* literal = tavlo_script::node_as<tavlo_script::StringNode>(expression->value);
  if (literal == nullptr || literal->span.length < 2) return;
  // Added in 64 bits, so a large offset and length can't wrap around and slip past the check.
  if (static_cast<uint64_t>(literal->span.offset) + literal->span.length > source.size()) return;
  const std::string_view text = source.substr(literal->span.offset, literal->span.length);
  std::string_view quote;
  // Three quotes are tested first, because such a literal also starts with one.
  if (text.starts_with("\"\"\"")) quote = text.substr(0, 3);
  else if (text.starts_with("'''")) quote = text.substr(0, 3);
  else if (text[0] == '"' || text[0] == '\'') quote = text.substr(0, 1);
  else return;  // a prefixed literal (raw, bytes) is left as written
  // Guards the subtraction below: five characters with a three-quote mark would give 5 - 6, which
  // wraps to a huge length.
  if (text.size() < 2 * quote.size()) return;
  // The table is keyed by the cleaned text, so a docstring is matched by its content and not by
  // its indentation in the source.
  const std::string english =
      tavlo_script::clean_docstring(text.substr(quote.size(), text.size() - 2 * quote.size()));
  const std::string* mapped = lookUp(docstrings, english);
  if (mapped == nullptr || *mapped == english || !fitsBetween(quote, *mapped)) return;
  Replacement r;
  r.start = literal->span.offset;
  r.end = r.start + text.size();
  r.text.assign(quote);
  // Columns count from 1, so a literal at column 5 gives four spaces, put after each line break to
  // line up with the opening quote. Column 0 gives none instead of wrapping.
  const std::string indent(literal->span.column > 0 ? literal->span.column - 1 : 0, ' ');
  for (const char c : *mapped) {
    r.text += c;
    if (c == '\n') r.text += indent;
  }
  r.text += quote;
  out->push_back(std::move(r));
}

// Goes through the whole tree, so methods and nested functions are reached too. The module's own
// docstring belongs to no function and is handled in rewrite.
void walkDocstrings(const tavlo_script::Node* node, std::string_view source, const TextTable& docstrings,
                    std::vector<Replacement>* out) {
  if (const auto* function = tavlo_script::node_as<tavlo_script::FunctionNode>(node)) {
    if (!function->body.empty()) docstringReplacement(function->body[0], source, docstrings, out);
  }
  tavlo_script::for_each_child(node, [&](const tavlo_script::Node* child) {
    walkDocstrings(child, source, docstrings, out);
  });
}

// Accepts a plain call of the name tune; a call through a member, such as x.tune(), has another
// kind of callee and doesn't count.
bool isTuneCall(const tavlo_script::Node* annotation, const tavlo_script::SymbolTable& symbols) {
  const auto* call = tavlo_script::node_as<tavlo_script::CallNode>(annotation);
  if (call == nullptr) return false;
  const auto* callee = tavlo_script::node_as<tavlo_script::NameNode>(call->callee);
  return callee != nullptr && symbols.text(callee->name) == "tune";
}

void tuneReplacements(const tavlo_script::ModuleNode* module, const tavlo_script::SymbolTable& symbols,
                      std::string_view source, std::vector<Replacement>* out) {
  for (const tavlo_script::Node* statement : module->body) {
    const auto* assign = tavlo_script::node_as<tavlo_script::AssignNode>(statement);
    // The annotation stays and only the value is hidden: "speed: tune(1, 9) = 5" and the same line
    // with 7 both end in "= …", while a change to the range still shows in the hash.
    if (assign == nullptr || assign->value == nullptr || !isTuneCall(assign->annotation, symbols)) continue;
    const tavlo_script::SourceSpan span = assign->value->span;
    if (static_cast<uint64_t>(span.offset) + span.length > source.size()) continue;
    out->push_back({span.offset, static_cast<size_t>(span.offset) + span.length, std::string(kHiddenTune)});
  }
}

// English to translation of one table member, string values only.
void readTable(const sound::Json& object, std::string_view key, bool reversed, TextTable* table) {
  const sound::Json* member = object.get(key);
  if (member == nullptr || member->type != JsonType::Object) return;
  for (const sound::JsonMember& m : member->members) {
    if (m.value.type != JsonType::String) continue;
    // Reversed, {"Speed": "Tempo"} becomes Tempo to Speed. If two English texts share a
    // translation, the one read last wins.
    if (reversed) (*table)[m.value.text] = m.key;
    else (*table)[m.key] = m.value.text;
  }
}

bool readObject(std::string_view text, sound::Json* out) {
  return sound::parseJson(text.data(), text.size(), *out) && out->type == JsonType::Object;
}

}  // namespace

// Comments need just the line lexer, while docstrings and tune values need a parse. A script with
// any diagnostic therefore still gets its comments replaced, but keeps its docstrings and tune
// values.
std::string rewrite(std::string_view source, const TextTable& comments, const TextTable& docstrings,
                    bool normaliseTunes) {
  std::vector<Replacement> replacements;
  if (!comments.empty()) commentReplacements(source, comments, &replacements);
  if (!docstrings.empty() || normaliseTunes) {
    tavlo_script::SymbolTable symbols(kSymbolCapacity);
    tavlo_script::Arena arena(kArenaChunk, tavlo_script::ArenaGrowth::growable);
    const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
    if (parsed.module != nullptr && parsed.diagnostics.empty()) {
      if (!docstrings.empty()) {
        // Handled here because walkDocstrings looks at the first statement of functions, not of
        // the module.
        if (!parsed.module->body.empty()) docstringReplacement(parsed.module->body[0], source, docstrings, &replacements);
        for (const tavlo_script::Node* statement : parsed.module->body) {
          walkDocstrings(statement, source, docstrings, &replacements);
        }
      }
      if (normaliseTunes) tuneReplacements(parsed.module, symbols, source, &replacements);
    }
  }
  if (replacements.empty()) return std::string(source);
  // The splice below walks forward through the source, but the finders append comments, docstrings
  // and tunes as separate runs.
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
  // A comment inside a tune value's brackets would overlap it: the first wins.
  std::vector<Replacement> kept;
  for (Replacement& r : replacements) {
    if (!kept.empty() && r.start < kept.back().end) continue;
    kept.push_back(std::move(r));
  }
  std::string text;
  text.reserve(source.size());
  size_t at = 0;
  // Copies the gap before each range, then its new text. Ranges 4 to 6 and 10 to 12 keep bytes 0
  // to 4, 6 to 10 and everything from 12 on. An overlap would make the gap's length wrap, so the
  // filter above must run first.
  for (const Replacement& r : kept) {
    text.append(source.substr(at, r.start - at));
    text += r.text;
    at = r.end;
  }
  text.append(source.substr(at));
  return text;
}

std::string localize(std::string_view source, std::string_view l10nJson) {
  sound::Json table;
  if (!readObject(l10nJson, &table)) return std::string(source);
  TextTable comments;
  TextTable docstrings;
  readTable(table, "comments", false, &comments);
  readTable(table, "docstrings", false, &docstrings);
  // Tune values are left alone here: this text goes into the project and has to run.
  return rewrite(source, comments, docstrings, false);
}

std::vector<uint8_t> fileFor(const packs::Mechanic& m, std::string_view name, const char* code) {
  const packs::Asset* asset = m.asset(name);
  if (asset == nullptr) return {};
  // Files other than scripts, and English, are passed on byte for byte without lexing or parsing.
  if (code == nullptr || code[0] == '\0' || std::string_view(code) == "en" || !name.ends_with(".py")) {
    return asset->bytes;
  }
  const packs::Asset* table = m.asset("l10n/" + std::string(code) + ".json");
  // A mechanic without a table for this language is delivered in English.
  if (table == nullptr) return asset->bytes;
  const std::string text = localize(textOf(asset->bytes), textOf(table->bytes));
  return {text.begin(), text.end()};
}

std::string normalisedHash(const packs::Mechanic& m, std::string_view source) {
  TextTable comments;
  TextTable docstrings;
  // Merges the reversed tables of all languages, so the copy's language needn't be known. A table
  // that is no JSON object is skipped. Where two languages share a translated text, the later
  // asset's English stands.
  for (const packs::Asset& asset : m.assets) {
    if (!asset.name.starts_with("l10n/") || !asset.name.ends_with(".json")) continue;
    sound::Json table;
    if (!readObject(textOf(asset.bytes), &table)) continue;
    readTable(table, "comments", true, &comments);
    readTable(table, "docstrings", true, &docstrings);
  }
  // Runs even with empty tables, since tune values are hidden regardless. A copy that doesn't
  // parse is hashed with its tune values showing.
  const std::string english = rewrite(source, comments, docstrings, true);
  return "sha256:" + sha256Hex(english.data(), english.size());
}

}  // namespace tvu::mechanics
