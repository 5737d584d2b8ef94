// The texts of the origin section and the Origin page, looked up in the
// current locale.
#pragma once

#include <cstdint>
#include <string>

#include "editor/settings/origin.h"

namespace tvu::settings {

// "Started from the Simple starter", "Remixed from {title} by {author}", …
std::string originLine(const origin::Origin& o);
// Version, licence and, unless a remix, "not shown on your page"; empty when none.
std::string originDetail(const origin::Origin& o);
// "2 changed · 1 removed · 7 unchanged"; empty when every counter is 0.
std::string summaryWords(const origin::Changes& changes);
// What a file row reads out: its counts or its state.
std::string rowWords(const origin::Change& change);
const char* groupWords(uint8_t state);
std::string moreWords(int64_t count);
// "{count} unchanged line(s)".
std::string unchangedLinesWords(int64_t count);
const char* originHeadingWords();
const char* noOriginWords();
const char* whatIChangedButtonWords();
const char* whatIChangedHeadingWords();
const char* nothingChangedWords();
const char* sideBySideWords();
const char* inlineWords();
const char* sideBySideCaption();
const char* inlineCaption();
const char* originalNotKeptWords();
std::string originFootnote();
// The redrawn/changed word of a changed file that has no line counts.
const char* changedWord(const std::string& name);

}  // namespace tvu::settings
