// Matching an engine warning against the rows of the wording table.
#include "editor/project/session_words.h"

#include <array>

#include "editor/base/l10n.h"

namespace tvu::game {
namespace {

// Size of the buffer a worded warning is formatted into; a warning that matches no row does not
// pass through it.
constexpr uint32_t kWarningBytes = 512;

// The name is whatever stands between prefix and suffix, and it fills {name} in the shown text.
struct WarningRow {
  std::string_view prefix;
  std::string_view suffix;
  L10nLiteral shown;
};

WarningRow warningRows[] = {
    {"setting '", "' on an entity that isn't there", l10nLiteral("setting “{name}” on an entity that isn't there")},
    {"reading '", "' on an entity that isn't there", l10nLiteral("reading “{name}” on an entity that isn't there")},
    {"deleting '", "' from an entity that isn't there",
     l10nLiteral("deleting “{name}” from an entity that isn't there")},
    {"calling '", "' on an entity that isn't there", l10nLiteral("calling “{name}” on an entity that isn't there")},
};

// Carries no name, so it is compared as a whole line and needs no row.
constexpr std::string_view kGoneComponent = "using a component of an entity that isn't there";
L10nLiteral goneComponentWords = l10nLiteral("using a component of an entity that isn't there");

}  // namespace

std::string warningWords(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  for (WarningRow& row : warningRows) {
    // Asks for a name of at least one character, and keeps the length below from wrapping around.
    // "reading 'hp' on an entity that isn't there" has 42 characters: 9 of prefix, 31 of suffix, 2
    // of name.
    if (first.size() <= row.prefix.size() + row.suffix.size()) continue;
    if (!first.starts_with(row.prefix) || !first.ends_with(row.suffix)) continue;
    const std::string name(first.substr(row.prefix.size(), first.size() - row.prefix.size() - row.suffix.size()));
    std::array<char, kWarningBytes> out{};
    // Points into name, which must live until the formatting is done.
    const L10nArg argument = {"name", 0, name.c_str(), 0};
    l10nFormat(out.data(), kWarningBytes, row.shown.text(), &argument, 1);
    return out.data();
  }
  if (first == kGoneComponent) return goneComponentWords.text();
  return std::string(first);
}

}  // namespace tvu::game
