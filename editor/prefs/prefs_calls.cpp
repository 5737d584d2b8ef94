// The host's C calls on the preferences: keys and values as text.
#include "editor/capi/tvu.h"
#include "editor/base/number_text.h"
#include "editor/prefs/prefs.h"

namespace {

// tvu_prefs_default's own buffer, apart from the values' one, so a host may
// hold a value and its default at once; any int32 fits.
constexpr uint32_t kDefaultTextCapacity = 16;
// Rewritten by each call that asks for a Bool or Int default, so a host copies the text to keep it
// longer.
char defaultText[kDefaultTextCapacity];

}  // namespace

extern "C" {

uint32_t tvu_prefs_count(void) { return tvu::prefs::count(); }

// The bound is checked here because `def` answers row 0 past the table, which would repeat the
// first key instead of ending with null.
const char* tvu_prefs_key(uint32_t index) {
  return index < tvu::prefs::count() ? tvu::prefs::def(index).key : nullptr;
}

// An unknown key gives 0, which is also kKindBool; `tvu_prefs_get` tells the two apart by its
// null.
int tvu_prefs_kind(const char* key) {
  const uint32_t row = tvu::prefs::find(key);
  return row == tvu::prefs::kNotFound ? 0 : tvu::prefs::def(row).kind;
}

const char* tvu_prefs_get(const char* key) {
  const uint32_t row = tvu::prefs::find(key);
  return row == tvu::prefs::kNotFound ? nullptr : tvu::prefs::text(row);
}

const char* tvu_prefs_default(const char* key) {
  const uint32_t row = tvu::prefs::find(key);
  if (row == tvu::prefs::kNotFound) return nullptr;
  const tvu::prefs::PrefDef& d = tvu::prefs::def(row);
  // A choice's default is a word index: "tavlo.pixelGrid" holds 1, giving "400".
  if (d.kind == tvu::prefs::kKindChoice) return d.words[d.defaultValue];
  const tvu::NumberText number = tvu::formatInteger(d.defaultValue);
  static_assert(kDefaultTextCapacity > 11, "room for any int32 and its terminator");
  // Runs one step past the digits to write the terminator: 100 fills bytes 0 to 2, then '\0' at 3.
  for (uint32_t i = 0; i <= number.length; ++i) defaultText[i] = i < number.length ? number.bytes[i] : '\0';
  return defaultText;
}

// False also when the value is already held: "150" for "tavlo.gameVolume" clamps to 100, so it
// changes nothing at the default.
bool tvu_prefs_set(const char* key, const char* value) {
  const uint32_t row = tvu::prefs::find(key);
  return row != tvu::prefs::kNotFound && tvu::prefs::setText(row, value);
}

void tvu_prefs_reset(void) { tvu::prefs::reset(); }

uint32_t tvu_prefs_generation(void) { return tvu::prefs::generation(); }

bool tvu_prefs_dark(int system_dark) { return tvu::prefs::dark(system_dark != 0); }

void tvu_set_app_active(int active) { tvu::prefs::setAppActive(active != 0); }

void tvu_set_reduce_motion(int on) { tvu::prefs::setReduceMotion(on != 0); }

void tvu_set_device(uint32_t platform, uint64_t memory_bytes) { tvu::prefs::setDevice(platform, memory_bytes); }

uint32_t tvu_prefs_history_recommended(void) { return tvu::prefs::recommendedHistoryMB(); }

}  // extern "C"
