// The console's wording of the engine's warnings about entities that are gone:
// the engine writes them in plain English with straight quotes; the console shows
// them in the interface language with the name in typographic quotes.
#pragma once

#include <string>
#include <string_view>

namespace tvu::game {

// The first line of an engine warning, worded for the console; a warning no row
// matches is its first line as the engine wrote it.
std::string warningWords(std::string_view text);

}  // namespace tvu::game
