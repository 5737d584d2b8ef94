// tvu::prefs: the application's preferences, read by row number and written
// through `set`, which validates. Readers compare `generation` with the value
// they saw last instead of receiving change events. For now the table holds
// only the appearance row; the other rows come with the preferences table.
// Main thread only.
#pragma once

#include <cstdint>

namespace tvu::prefs {

// Row 0, "tavlo.appearance": a choice of these.
enum Appearance : int32_t { kAppearanceAutomatic = 0, kAppearanceDark = 1, kAppearanceLight = 2 };
inline constexpr uint32_t kRowAppearance = 0;

// The stored value; 0 past the table.
int32_t value(uint32_t row);
// Validates and stores; true when a new value was stored (the change counter then moves).
bool set(uint32_t row, int32_t v);
// The change counter; starts at 1.
uint32_t generation();
// Whether the interface is dark: the appearance preference, or the host's own
// appearance when it is automatic.
bool dark(bool systemDark);

}  // namespace tvu::prefs
