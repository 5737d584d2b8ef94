// The preference values and their change counter.
#include "editor/prefs/prefs.h"

namespace tvu::prefs {
namespace {

// Words of the appearance choice: "automatic", "dark", "light".
constexpr int32_t kAppearanceChoices = 3;
constexpr uint32_t kRowCount = 1;

int32_t appearance = kAppearanceAutomatic;
uint32_t changes = 1;

}  // namespace

int32_t value(uint32_t row) { return row == kRowAppearance ? appearance : 0; }

bool set(uint32_t row, int32_t v) {
  if (row >= kRowCount) return false;
  if (v < 0 || v >= kAppearanceChoices) return false;  // a choice is never clamped
  if (v == appearance) return false;
  appearance = v;
  changes += 1;
  return true;
}

uint32_t generation() { return changes; }

bool dark(bool systemDark) {
  switch (appearance) {
    case kAppearanceDark:
      return true;
    case kAppearanceLight:
      return false;
    default:
      return systemDark;
  }
}

}  // namespace tvu::prefs
