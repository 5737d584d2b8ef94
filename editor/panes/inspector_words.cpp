// The inspector pane's texts, composed with the localisation tables' formats.
#include "editor/panes/inspector_words.h"

#include <algorithm>

#include "editor/panes/frame_words.h"

namespace tvu::inspector {
namespace {

// Turns localised formats and their arguments into finished strings, and defines the literals the
// header declares. The captions go through withText or withCount, which wrap one argument and hand
// it to format; fieldValue passes two arguments to format itself. counted picks a singular or
// plural form first and then fills in its count.
constexpr uint32_t kTextCapacity = 512;
L10nLiteral entityFormat = l10nLiteral("entity {number}");
L10nLiteral followsFormat = l10nLiteral("Follows the picked entity \u00B7 at frame {frame}");
L10nLiteral changedFormat = l10nLiteral("{value}, changed by {change}");

std::string format(const char* text, const L10nArg* args, uint32_t count) {
  char buffer[kTextCapacity];
  // The reported length is held to 511, so the string never reads past the buffer even when the
  // length is larger.
  const uint32_t length = l10nFormat(buffer, sizeof buffer, text, args, count);
  return std::string(buffer, std::min<uint32_t>(length, sizeof buffer - 1));
}

}  // namespace

L10nLiteral inspectorTitle = l10nLiteral("Inspector");
L10nLiteral valuesTab = l10nLiteral("Values");
L10nLiteral mechanicsTab = l10nLiteral("Mechanics");
L10nLiteral entityTab = l10nLiteral("Entity");
L10nLiteral nothingPicked = l10nLiteral("Nothing picked");
L10nLiteral pickHint = l10nLiteral("Pick an entity in the paused preview or the outliner.");
L10nLiteral noteLive = l10nLiteral("Changes since the frame before beside each value.");
L10nLiteral notePast = l10nLiteral("Changes since the frame before beside each value. Read-only in the past.");
L10nLiteral filterLabel = l10nLiteral("Filter values");
L10nLiteral noValue = l10nLiteral("No value by that name");
L10nLiteral openLabel = l10nLiteral("Open");
L10nLiteral closeLabel = l10nLiteral("Close");
L10nLiteral mechanicsLink = l10nLiteral("Mechanics \u203A");
L10nLiteral mechanicsLinkLabel = l10nLiteral("Mechanics");
L10nLiteral tooLargeWords = l10nLiteral("too large to keep at this frame");
L10nLiteral mechanicWords = l10nLiteral("mechanic");
L10nLiteral notAliveWords = l10nLiteral("not alive then");
L10nLiteral previousChange = l10nLiteral("Previous Change");
L10nLiteral nextChange = l10nLiteral("Next Change");
L10nLiteral copyValue = l10nLiteral("Copy Value");
L10nLiteral copyName = l10nLiteral("Copy Name");
L10nLiteral showInCode = l10nLiteral("Show in Code");

std::string entityNumber(uint32_t index) { return withCount(entityFormat.text(), "number", index); }

std::string followsCaption(uint32_t frame) { return withText(followsFormat.text(), "frame", frameWords(frame)); }

std::string fieldValue(const std::string& value, const std::string& change) {
  // The comparison is by text, so "0.0" still counts as a change; value "12" with change "+3"
  // reads "12, changed by +3" in English.
  if (change.empty() || change == "0") return value;
  const L10nArg args[] = {{"value", 0, value.c_str(), 0}, {"change", 0, change.c_str(), 0}};
  return format(changedFormat.text(), args, 2);
}

std::string withText(const char* text, const char* name, const std::string& value) {
  const L10nArg args[] = {{name, 0, value.c_str(), 0}};
  return format(text, args, 1);
}

std::string withCount(const char* text, const char* name, int64_t count) {
  // Kind 1 takes the number from the last member and leaves the text pointer null; withText uses
  // kind 0 and the pointer.
  const L10nArg args[] = {{name, 1, nullptr, count}};
  return format(text, args, 1);
}

std::string counted(const char* singular, const char* plural, int64_t count) {
  // The singular English text is hashed as the lookup key for both forms, so rewording it changes
  // the key.
  return withCount(l10nLookupPlural(l10nHash(singular), singular, plural, count), "count", count);
}

}  // namespace tvu::inspector
