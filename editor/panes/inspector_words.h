// The inspector pane's texts: localised literals and the composed texts that
// layout and drawing both need.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::inspector {

extern L10nLiteral inspectorTitle, valuesTab, mechanicsTab, entityTab, nothingPicked, pickHint, noteLive, notePast,
    filterLabel, noValue, openLabel, closeLabel, mechanicsLink, mechanicsLinkLabel, tooLargeWords, mechanicWords,
    notAliveWords, previousChange, nextChange, copyValue, copyName, showInCode;

// "entity {number}".
std::string entityNumber(uint32_t index);
// "Follows the picked entity · at frame {frame}".
std::string followsCaption(uint32_t frame);
// "{value}, changed by {change}", or the value alone when the change is empty or "0".
std::string fieldValue(const std::string& value, const std::string& change);
// Fills {name} placeholders of a localised format with a text or a count.
std::string withText(const char* format, const char* name, const std::string& text);
std::string withCount(const char* format, const char* name, int64_t count);
// The localised singular or plural form with {count}.
std::string counted(const char* singular, const char* plural, int64_t count);

}  // namespace tvu::inspector
