// The home screen's small text rules: project names made safe, search
// matching and the initials a card without a cover shows.
#pragma once

#include <string>

namespace tvu::home {

// Trimmed of blanks and line breaks, "/", ":" and "\" as "-", without leading dots; may be empty.
std::string cleanName(const std::string& text);
// The query occurs in the text, A-Z case-blind; an empty query matches everything.
bool matches(const std::string& text, const std::string& query);
// Up to two upper-cased ASCII first letters of words; "P" when there are none.
std::string initials(const std::string& name);

}  // namespace tvu::home
