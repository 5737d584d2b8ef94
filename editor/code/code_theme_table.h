// The built-in code themes' table, read by the theme lookups.
#pragma once

#include <cstdint>

#include "editor/code/code_theme.h"

namespace tvu::code {

inline constexpr uint32_t kBuiltinCodeThemeCount = 10;
extern const CodeTheme kBuiltinCodeThemes[kBuiltinCodeThemeCount];

}  // namespace tvu::code
