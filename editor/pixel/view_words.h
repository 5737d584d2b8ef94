// The pixel views' texts: English literals looked up in the interface locale,
// and named places ({width}, {tool}…) filled in a localised text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::pixel {

inline const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }

// The localised `format` with its {name} places filled; a place without an argument stays as written.
std::string filled(const char* format, std::initializer_list<L10nArg> args);

inline L10nArg numberArg(const char* name, int64_t value) { return L10nArg{name, 1, nullptr, value}; }
inline L10nArg textArg(const char* name, const char* text) { return L10nArg{name, 0, text, 0}; }

}  // namespace tvu::pixel
