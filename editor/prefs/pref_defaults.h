// The preferences' defaults as a constant array, read by the value store's
// constant initialisers (so the values hold their defaults before any code
// runs, and no first-use fill can race) and by the table. Inside the library only.
#pragma once

#include <array>
#include <cstdint>

#include "editor/prefs/prefs.h"

namespace tvu::prefs {

inline constexpr std::array<int32_t, kPrefCount> kDefaults = {
#define TVU_PREF_DEFAULT(name, key, kind, fallback, ...) fallback,
    TVU_PREFERENCES(TVU_PREF_DEFAULT)
#undef TVU_PREF_DEFAULT
};

}  // namespace tvu::prefs
