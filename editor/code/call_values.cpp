// The values that fit a parameter, how suggestions inside a call rank, and the
// names modules pass to world.spawn(.
#include <algorithm>
#include <array>

#include "editor/code/api_table.h"
#include "editor/code/asset_refs.h"
#include "editor/code/call_analysis.h"
#include "editor/code/navigation.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// Builds the suggestion rows for a call and collects names from world.spawn( calls in raw text.
// parameter_values turns a parameter's value source into unscored rows; call_completions filters
// such rows by what has been typed, adds name= rows from the signature and sorts everything by
// score. spawned_names and spawned_components share one scanner, which hands keyword arguments to
// a callback, and their results have the types parameter_values takes for entity names and
// components.
constexpr int32_t kValueOrderScore = 3000;
constexpr int32_t kValueMatchScore = 2000;
// With nothing typed, rows lose one point per position: value 499 scores 2501 and still precedes
// the first keyword at 2500. With text typed, the lower match bases are used and the fuzzy score
// is added.
constexpr int32_t kKeywordOrderScore = 2500;
constexpr int32_t kKeywordMatchScore = 1000;
constexpr uint32_t kEntityDocCapacity = 256;

// Keywords that spawned_components leaves out; any other keyword counts as a component. The
// array's size is written by hand, so adding an entry means raising it too.
constexpr std::array<std::string_view, 23> kSpawnKeywords = {
    "name",    "sprite", "text",   "x",      "y",        "parent",   "layer", "sound",
    "music",   "map",    "body",   "camera", "mesh",     "rotation", "scale", "color",
    "visible", "rect",   "circle", "line",   "triangle", "polyline", "shape"};

L10nLiteral entity_word = l10nLiteral("Entity");
L10nLiteral entity_place = l10nLiteral("in {file}, line {line}");

CompletionItem value_row(std::string label) {
  CompletionItem item;
  item.label = item.insert = std::move(label);
  item.kind = CompletionKind::value;
  return item;
}

// ASCII only, so a name ends at the first byte of any other character.
bool ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool ident_byte(char c) { return ident_start(c) || (c >= '0' && c <= '9'); }

// Every keyword argument of every world.spawn( call: its name, and for each the
// quote that opens its value (0 when none) and where the value starts.
struct SpawnKeyword {
  // A view into the scanned text; a visitor that keeps the name must copy it.
  std::string_view name;
  char quote;
  // Without a quote, the first byte after the blanks that follow "=", which may be the end of the
  // text.
  size_t value;  // just after the quote
};

// Finds each call by plain search, then walks its arguments with a bracket depth, reporting names
// only at depth 1. An unclosed call is walked to the end of the text.
template <typename Visit>
void scan_spawn_calls(std::string_view text, Visit visit) {
  constexpr std::string_view kCall = "world.spawn(";
  size_t from = 0;
  while ((from = text.find(kCall, from)) != std::string_view::npos) {
    const size_t at = from;
    // The search resumes just after the "(", not after the walked call, so a world.spawn( nested
    // in the arguments gets a pass of its own.
    from += kCall.size();
    // A "#" before the call on its line, outside quotes, makes it a comment.
    const size_t line_start = text.rfind('\n', at) == std::string_view::npos ? 0 : text.rfind('\n', at) + 1;
    char quote = 0;
    bool comment = false;
    for (size_t i = line_start; i < at; ++i) {
      const char c = text[i];
      if (quote) {
        // Only the quote that opened the string closes it, so the apostrophe in "it's #1" does not
        // expose the "#".
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '#') {
        comment = true;
        break;
      }
    }
    if (comment || from >= text.size()) continue;
    // The call's own "(" is already behind the walk, so its ")" brings the depth to 0.
    int depth = 1;
    size_t i = from;
    while (i < text.size() && depth > 0) {
      const char c = text[i];
      if (c == '"' || c == '\'') {
        // Strings are jumped whole, so brackets, "#" or name= inside them are not read as code.
        const size_t close = text.find(c, i + 1);
        i = close == std::string_view::npos ? text.size() : close + 1;
        continue;
      }
      if (c == '#') {
        const size_t nl = text.find('\n', i);
        i = nl == std::string_view::npos ? text.size() : nl;
        continue;
      }
      if (c == '(' || c == '[' || c == '{') {
        ++depth;
        ++i;
        continue;
      }
      // Any closer undoes any opener; the kinds are not matched.
      if (c == ')' || c == ']' || c == '}') {
        --depth;
        ++i;
        continue;
      }
      // The byte before must not continue a word or be a dot, which rules out the "name" in
      // hero.name.
      if (depth == 1 && ident_start(c) && (i == 0 || !(ident_byte(text[i - 1]) || text[i - 1] == '.'))) {
        size_t end = i;
        while (end < text.size() && ident_byte(text[end])) ++end;
        const std::string_view name = text.substr(i, end - i);
        size_t k = end;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        // A doubled "=" is a comparison, so x == 1 is not reported as a keyword.
        if (k < text.size() && text[k] == '=' && !(k + 1 < text.size() && text[k + 1] == '=')) {
          size_t v = k + 1;
          while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
          // A prefixed string such as f"a" starts with a letter and so reports no quote.
          const char q = v < text.size() && (text[v] == '"' || text[v] == '\'') ? text[v] : 0;
          visit(SpawnKeyword{name, q, q ? v + 1 : v});
        }
        // Continues after the name, not after the value, so the loop itself handles the value's
        // strings and brackets.
        i = end;
        continue;
      }
      ++i;
    }
  }
}

}  // namespace

// Rows come back unscored and in an order that matters, since call_completions ranks untyped
// values by index. An index outside the signature gives no rows.
std::vector<CompletionItem> parameter_values(const Signature& signature, int32_t parameter,
                                             const std::vector<EntityName>& entity_names,
                                             const std::vector<std::string>& components) {
  std::vector<CompletionItem> rows;
  if (parameter < 0 || static_cast<size_t>(parameter) >= signature.params.size()) return rows;
  const Param& param = signature.params[static_cast<size_t>(parameter)];
  const auto quoted_rows = [&](const std::vector<std::string>& names, std::string_view hint) {
    for (const std::string& n : names) {
      rows.push_back(value_row(quoted(n)));
      rows.back().hint = hint;
    }
  };
  switch (param.source) {
    case ValueSource::entity:
      for (const EntityName& e : entity_names) {
        CompletionItem item = value_row(quoted(e.name));
        item.detail = item.label;
        item.hint = entity_word.text();
        const std::string file = e.file;
        const L10nArg args[] = {{"file", 0, file.c_str(), 0}, {"line", 1, nullptr, static_cast<int64_t>(e.line) + 1}};
        char place[kEntityDocCapacity];
        l10nFormat(place, sizeof place, entity_place.text(), args, 2);
        item.doc = std::string(entity_word.text()) + ", " + place;
        rows.push_back(std::move(item));
      }
      break;
    case ValueSource::ease:
      quoted_rows(easing_names(), "~ease");
      break;
    case ValueSource::properties:
      quoted_rows(tween_properties(), "");
      break;
    case ValueSource::components:
      quoted_rows(components, "");
      break;
    case ValueSource::bool_:
      rows.push_back(value_row("True"));
      rows.push_back(value_row("False"));
      break;
    case ValueSource::align:
      quoted_rows(align_values(), "");
      break;
    default:
      break;
  }
  // Added after the source's own rows, and also for sources that have none.
  if (param.default_text == "None") rows.push_back(value_row("None"));
  return rows;
}

std::vector<CompletionItem> call_completions(const CallContext& ctx, const Signature& signature,
                                             const std::vector<CompletionItem>& values) {
  std::vector<CompletionItem> rows;
  if (!ctx.found) return rows;
  for (size_t i = 0; i < values.size(); ++i) {
    // Quotes are left out of the match, so the label "Hero" is compared as Hero.
    std::string_view compared = values[i].label;
    if (compared.size() >= 2 && compared.front() == '"') {
      compared.remove_prefix(1);
      if (compared.ends_with('"')) compared.remove_suffix(1);
    }
    CompletionItem row = values[i];
    if (ctx.typed.empty()) {
      // The cap on the index keeps the score from going below 0 in very long lists.
      row.score = kValueOrderScore - static_cast<int32_t>(std::min<size_t>(i, kValueOrderScore));
    } else {
      const int32_t score = fuzzy_score(ctx.typed, compared);
      if (score == 0) continue;
      row.score = kValueMatchScore + score;
    }
    rows.push_back(std::move(row));
  }
  // A keyword can only begin at the top level of the call, outside a string and before any name=
  // in the same argument.
  if (!ctx.in_string && ctx.keyword.empty() && !ctx.nested) {
    int32_t plain = 0;
    for (size_t j = 0; j < signature.params.size(); ++j) {
      const Param& p = signature.params[j];
      if (p.kind == ParamKind::var_positional || p.kind == ParamKind::var_keyword) continue;
      // Passes over as many positional parameters as arguments already given. With one given and
      // parameters a and b, a is skipped (0 < 1) and b is offered (1 < 1 fails).
      if (p.kind == ParamKind::positional && plain++ < ctx.positional) continue;
      if (std::find(ctx.used_keywords.begin(), ctx.used_keywords.end(), p.name) != ctx.used_keywords.end()) continue;
      CompletionItem row;
      if (ctx.typed.empty()) {
        row.score = kKeywordOrderScore - static_cast<int32_t>(j);
      } else {
        const int32_t score = fuzzy_score(ctx.typed, p.name);
        if (score <= 0) continue;
        row.score = kKeywordMatchScore + score;
      }
      row.label = row.insert = p.name + "=";
      row.kind = CompletionKind::argument;
      row.detail = signature.param_text(j);
      row.hint = p.default_text;
      rows.push_back(std::move(row));
    }
  }
  // Stability keeps values ahead of keywords, and each group in its own order, when scores tie.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
  return rows;
}

// Reports only names written as one complete literal, each once, at the first place it is found.
std::vector<EntityName> spawned_names(std::string_view text, std::string_view file) {
  std::vector<EntityName> out;
  scan_spawn_calls(text, [&](const SpawnKeyword& k) {
    if (k.name != "name" || !k.quote) return;
    const size_t close = text.find(k.quote, k.value);
    if (close == std::string_view::npos) return;
    const std::string_view value = text.substr(k.value, close - k.value);
    // A "{" may be a placeholder, as in "coin{i}", so the text may not be the final name.
    if (value.empty() || value.find('\n') != std::string_view::npos || value.find('{') != std::string_view::npos) {
      return;
    }
    size_t after = close + 1;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    // An operator or dot after the literal, as in "enemy" + str(i), means the name is computed.
    if (after < text.size() && std::string_view("%*+.").find(text[after]) != std::string_view::npos) return;
    for (const EntityName& e : out) {
      if (e.name == value) return;
    }
    // Counts newlines before the value, so the line is zero-based and is the value's own, not the
    // call's.
    const auto line =
        static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(k.value), '\n'));
    out.push_back({std::string(value), std::string(file), line});
  });
  return out;
}

// Keeps names in order of first appearance, whatever their values are.
std::vector<std::string> spawned_components(std::string_view text) {
  std::vector<std::string> out;
  scan_spawn_calls(text, [&](const SpawnKeyword& k) {
    if (std::find(kSpawnKeywords.begin(), kSpawnKeywords.end(), k.name) != kSpawnKeywords.end()) return;
    if (std::find(out.begin(), out.end(), k.name) == out.end()) out.emplace_back(k.name);
  });
  return out;
}

}  // namespace tvu::code
