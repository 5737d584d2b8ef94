// The two typing-key tables and the keyboard key, built from the fixed key
// lists below with their labels and titles in the interface's language.
#include "editor/code/typing_keys.h"

#include <iterator>
#include <memory>
#include <vector>

#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// One key as listed: `localised` marks the label (1) and the title (2) as
// texts to look up; a null title is the label; variants follow the key itself
// in its menu.
struct KeyDef {
  uint32_t type;
  const char* label;
  const char* text;
  const char* second;
  const char* title;
  const char* symbol;
  uint32_t localised;
  const KeyDef* variants;
  uint32_t variant_count;
};

constexpr uint32_t kLabelL = 1;
constexpr uint32_t kTitleL = 2;

constexpr KeyDef insert(const char* text) { return {kKeyInsert, text, text, "", nullptr, "", 0, nullptr, 0}; }
// tavlo-texts: texts at 4 in calls (the title; the label is the brackets themselves)
constexpr KeyDef wrap(const char* label, const char* open, const char* close, const char* title) {
  return {kKeyWrap, label, open, close, title, "", kTitleL, nullptr, 0};
}
// A key labelled with a symbol: only its title is a text.
// tavlo-texts: texts at 3 in calls
constexpr KeyDef action(uint32_t type, const char* label, const char* title, const char* symbol) {
  return {type, label, "", "", title, symbol, kTitleL, nullptr, 0};
}
// A key labelled with its own title.
// tavlo-texts: texts at 2 in calls
constexpr KeyDef worded(uint32_t type, const char* word, const char* symbol) {
  return {type, word, "", "", word, symbol, kLabelL | kTitleL, nullptr, 0};
}
template <size_t N>
constexpr KeyDef with(KeyDef key, const KeyDef (&variants)[N]) {
  key.variants = variants;
  key.variant_count = static_cast<uint32_t>(N);
  return key;
}

constexpr const char* kLeft = "\u25C0\uFE0E";
constexpr const char* kQuote = "\"";
constexpr const char* kTripleQuote = "\"\"\"";

constexpr KeyDef kOutdent = action(kKeyOutdent, "\u21E4", "Outdent", "arrow.left.to.line");
constexpr KeyDef kCaret = worded(kKeyCaretPad, "Caret", "");
constexpr KeyDef kSelect = worded(kKeySelect, "Select", "");
constexpr KeyDef kUndo = action(kKeyUndo, "\u21B6", "Undo", "arrow.uturn.backward");
constexpr KeyDef kRedo = action(kKeyRedo, "\u21B7", "Redo", "arrow.uturn.forward");
// tavlo-texts: texts at 2, 5
constexpr KeyDef kIndent = {kKeyIndent, "\u21E5 Tab", "", "",     "Indent",
                            "arrow.right.to.line", kLabelL | kTitleL, nullptr, 0};
constexpr KeyDef kParens = wrap("( )", "(", ")", "Parentheses");
constexpr KeyDef kBrackets = wrap("[ ]", "[", "]", "Brackets");
constexpr KeyDef kBraces = wrap("{ }", "{", "}", "Braces");
constexpr KeyDef kQuotes = wrap("\" \"", kQuote, kQuote, "Quotes");
constexpr KeyDef kSingleQuotes = wrap("' '", "'", "'", "Single Quotes");
constexpr KeyDef kTripleQuotes = wrap(kTripleQuote, kTripleQuote, kTripleQuote, "Triple Quotes");

// Layout 0: the bar above the keyboard.
constexpr KeyDef kBarParens[] = {insert(")")};
constexpr KeyDef kBarBrackets[] = {insert("]"), kBraces, insert("}")};
constexpr KeyDef kBarColon[] = {insert(";")};
constexpr KeyDef kBarEquals[] = {insert("=="), insert("!="), insert("<"), insert(">"), insert("<="), insert(">=")};
constexpr KeyDef kBarQuotes[] = {kSingleQuotes, kTripleQuotes};
constexpr KeyDef kBarDot[] = {insert(",")};
constexpr KeyDef kBarPlus[] = {insert("-"), insert("*"), insert("/"), insert("%")};

constexpr KeyDef kBar[] = {
    kIndent,
    kOutdent,
    with(kParens, kBarParens),
    with(kBrackets, kBarBrackets),
    with(insert(":"), kBarColon),
    with(insert("="), kBarEquals),
    with(kQuotes, kBarQuotes),
    insert("#"),
    with(insert("."), kBarDot),
    insert("_"),
    with(insert("+"), kBarPlus),
    action(kKeyCharLeft, kLeft, "Previous Character", "chevron.left"),
    kCaret,
    action(kKeyCharRight, "\u25B6\uFE0E", "Next Character", "chevron.right"),
    kSelect,
    kUndo,
    kRedo,
    action(kKeyHideKeyboard, "\u2304", "Hide Keyboard", "keyboard.chevron.compact.down"),
};

// Layout 1: the tray's keys.
constexpr KeyDef kTrayIndent[] = {kOutdent};
constexpr KeyDef kTrayColon[] = {insert(";")};
constexpr KeyDef kTrayEquals[] = {insert("=="), insert("!=")};
constexpr KeyDef kTrayPlus[] = {insert("+=")};
constexpr KeyDef kTrayMinus[] = {insert("-=")};
constexpr KeyDef kTrayTimes[] = {insert("**")};
constexpr KeyDef kTrayDivide[] = {insert("//")};
constexpr KeyDef kTrayLess[] = {insert("<=")};
constexpr KeyDef kTrayGreater[] = {insert(">=")};
constexpr KeyDef kTrayNot[] = {insert("!=")};
constexpr KeyDef kTrayQuotes[] = {kTripleQuotes};

constexpr KeyDef kTray[] = {
    kCaret,
    action(kKeyLineStart, "|\u25C0\uFE0E", "Start of Line", "arrow.left.to.line"),
    action(kKeyWordLeft, "\u25C0\uFE0E\u25C0\uFE0E", "Previous Word", "chevron.backward.2"),
    action(kKeyWordRight, "\u25B6\uFE0E\u25B6\uFE0E", "Next Word", "chevron.forward.2"),
    action(kKeyLineEnd, "\u25B6\uFE0E|", "End of Line", "arrow.right.to.line"),
    kSelect,
    with(kIndent, kTrayIndent),
    kParens,
    insert(")"),
    kBrackets,
    insert("]"),
    kBraces,
    insert("}"),
    with(insert(":"), kTrayColon),
    with(insert("="), kTrayEquals),
    with(insert("+"), kTrayPlus),
    with(insert("-"), kTrayMinus),
    with(insert("*"), kTrayTimes),
    with(insert("/"), kTrayDivide),
    with(insert("<"), kTrayLess),
    with(insert(">"), kTrayGreater),
    with(insert("!"), kTrayNot),
    with(kQuotes, kTrayQuotes),
    kSingleQuotes,
    insert(","),
    insert("."),
    insert("_"),
    insert("#"),
    insert("%"),
    insert("@"),
    kUndo,
    kRedo,
    worded(kKeyCut, "Cut", "scissors"),
    worded(kKeyCopy, "Copy", "doc.on.doc"),
    worded(kKeyPaste, "Paste", "doc.on.clipboard"),
};

static_assert(std::size(kBar) == 18 && std::size(kTray) == 35);

constexpr KeyDef kKeyboard = worded(kKeyKeyboard, "Keyboard", "keyboard");

// One build: both tables with the variant lists their keys point into.
struct KeySet {
  std::vector<TVUTypingKey> tables[2];
  std::vector<std::unique_ptr<std::vector<TVUTypingKey>>> variants;
  TVUTypingKey keyboard{};
};

const char* lookup(const char* english) { return l10nLookup(l10nHash(english), english); }

TVUTypingKey record(const KeyDef& def) {
  TVUTypingKey key{};
  key.type = def.type;
  // tavlo-texts: from the key lists above, whose makers mark the texts
  key.label = def.localised & kLabelL ? lookup(def.label) : def.label;
  key.text = def.text;
  key.second = def.second;
  // tavlo-texts: from the key lists above
  const char* title = def.title ? (def.localised & kTitleL ? lookup(def.title) : def.title) : nullptr;
  key.title = title && *title ? title : key.label;
  key.symbol = def.symbol;
  return key;
}

void add(KeySet& set, std::vector<TVUTypingKey>& table, const KeyDef& def) {
  TVUTypingKey key = record(def);
  if (def.variant_count > 0) {
    auto list = std::make_unique<std::vector<TVUTypingKey>>();
    list->push_back(key);
    for (uint32_t i = 0; i < def.variant_count; ++i) list->push_back(record(def.variants[i]));
    key.alternatives = list->data();
    key.alternative_count = static_cast<uint32_t>(list->size());
    set.variants.push_back(std::move(list));
  }
  table.push_back(key);
}

// Every set ever built: a host may still read records fetched before a change
// of locale, so old sets are kept (one per change).
std::vector<std::unique_ptr<KeySet>>& sets() {
  static std::vector<std::unique_ptr<KeySet>> built;
  return built;
}
uint32_t built_generation = 0;  // 0: never built (the generation starts at 1)

}  // namespace

void typingKeyTables() {
  if (built_generation == l10nGeneration() && !sets().empty()) return;
  built_generation = l10nGeneration();
  auto set = std::make_unique<KeySet>();
  for (const KeyDef& def : kBar) add(*set, set->tables[kBarLayout], def);
  for (const KeyDef& def : kTray) add(*set, set->tables[kTrayLayout], def);
  set->keyboard = record(kKeyboard);
  sets().push_back(std::move(set));
}

uint32_t typingKeys(uint32_t layout, const TVUTypingKey** out) {
  if (layout > kTrayLayout) {
    if (out) *out = nullptr;
    return 0;
  }
  typingKeyTables();
  const std::vector<TVUTypingKey>& table = sets().back()->tables[layout];
  if (out) *out = table.empty() ? nullptr : table.data();
  return static_cast<uint32_t>(table.size());
}

const TVUTypingKey* typingKeyboardKey() {
  typingKeyTables();
  return &sets().back()->keyboard;
}

}  // namespace tvu::code
