// The kit's localised words, each looked up again after the language changes.
#include "editor/kit/kit_words.h"

#include "editor/base/l10n.h"

namespace tvu::kit {
namespace {

// Holds one literal per word for the life of the program and hands out its current text through a
// plain function, so callers that ask again at each layout or drawing, instead of keeping the
// pointer, follow a change of language.
L10nLiteral gotIt = l10nLiteral("Got It");
L10nLiteral run = l10nLiteral("Run");
L10nLiteral whatsNew = l10nLiteral("What's New");
L10nLiteral newBadge = l10nLiteral("NEW");
L10nLiteral inEnglish = l10nLiteral("In English");
L10nLiteral fixes = l10nLiteral("Fixes");
L10nLiteral releaseNotes = l10nLiteral("All Release Notes \u2197");

}  // namespace

const char* gotItWord() { return gotIt.text(); }
const char* runWord() { return run.text(); }
const char* whatsNewWord() { return whatsNew.text(); }
const char* newBadgeWord() { return newBadge.text(); }
const char* inEnglishWord() { return inEnglish.text(); }
const char* fixesWord() { return fixes.text(); }
const char* releaseNotesWord() { return releaseNotes.text(); }

}  // namespace tvu::kit
