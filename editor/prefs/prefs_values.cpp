// The preference values, their validation from numbers and from text, the change
// counter, the mirrors other threads read, and the readers built on the values.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "editor/base/number_text.h"
#include "editor/prefs/pref_defaults.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/prefs_state.h"
#include "script/values/decimal.h"

namespace tvu::prefs {
namespace {

constexpr float kVolumeScale = 100.0f;
constexpr int32_t kAutomaticCodeFontSize = 13;
constexpr int32_t kAutomaticTouchCodeFontSize = 14;
constexpr int32_t kIndentTwoWord = 1;  // the word "2" of the indent row

// Constant initialisers: the values and mirrors hold the defaults before any code runs.
constinit std::array<int32_t, kPrefCount> values = kDefaults;
constinit uint32_t changes = 1;

constinit std::atomic<float> volumeMirror{static_cast<float>(kDefaults[kRowGameVolume]) / kVolumeScale};
constinit std::atomic<bool> muteMirror{kDefaults[kRowMuteInBackground] != 0};
constinit std::atomic<bool> pauseMirror{kDefaults[kRowPauseInBackground] != 0};
constinit std::atomic<bool> snapZoomMirror{kDefaults[kRowPixelSnapZoom] != 0};
// The application starts active; the host reports otherwise.
constinit std::atomic<bool> active{true};
constinit std::atomic<bool> reducedMotion{false};

// The text of the last number `text` printed.
NumberText printed{};

// Whole-text equality with A-Z and a-z equal; other bytes compare exactly.
bool sameWord(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    if (x == 0) return true;
  }
}

bool oneOf(const char* text, const char* first, const char* second, const char* third) {
  return sameWord(text, first) || sameWord(text, second) || sameWord(text, third);
}

// Rounds half away from zero; values past the 32-bit range saturate (set clamps them again).
int32_t roundedInt(double number) {
  const double rounded = std::trunc(number + (number < 0 ? -0.5 : 0.5));
  if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

// An int row whose default lies below its range (code font size, history
// memory) means "automatic" by 0, and takes any value of 0 or less as that.
bool hasAutomatic(const PrefDef& d) { return d.defaultValue < d.min; }

}  // namespace

void noteChange() { changes += 1; }

void refreshMirrors() {
  volumeMirror.exchange(static_cast<float>(values[kRowGameVolume]) / kVolumeScale);
  muteMirror.exchange(values[kRowMuteInBackground] != 0);
  pauseMirror.exchange(values[kRowPauseInBackground] != 0);
  snapZoomMirror.exchange(values[kRowPixelSnapZoom] != 0);
}

int32_t value(uint32_t row) { return row < kPrefCount ? values[row] : 0; }

bool on(uint32_t row) { return value(row) != 0; }

const char* choice(uint32_t row) {
  if (row >= kPrefCount || def(row).kind != kKindChoice) return "";
  return def(row).words[values[row]];
}

bool set(uint32_t row, int32_t v) {
  if (row >= kPrefCount) return false;
  const PrefDef& d = def(row);
  switch (d.kind) {
    case kKindBool:
      v = v != 0 ? 1 : 0;
      break;
    case kKindChoice:
      if (v < 0 || static_cast<uint32_t>(v) >= wordCount(row)) return false;  // never clamped
      break;
    default:
      if (hasAutomatic(d) && v <= 0) {
        v = 0;
      } else {
        v = v < d.min ? d.min : v > d.max ? d.max : v;
      }
      break;
  }
  if (v == values[row]) return false;
  values[row] = v;
  noteChange();
  refreshMirrors();
  if (row == kRowLanguage) applyLocale();
  return true;
}

bool setText(uint32_t row, const char* text) {
  if (row >= kPrefCount || !text) return false;
  const PrefDef& d = def(row);
  switch (d.kind) {
    case kKindBool:
      if (oneOf(text, "1", "true", "yes")) return set(row, 1);
      if (oneOf(text, "0", "false", "no")) return set(row, 0);
      return false;
    case kKindChoice:
      for (uint32_t i = 0; d.words[i]; ++i) {
        if (sameWord(text, d.words[i])) return set(row, static_cast<int32_t>(i));
      }
      return false;
    default: {
      // Stored texts are the host's, written in the "C" locale whatever the process's is.
      char* end = nullptr;
      const double number = tavlo_script::strtod_c(text, &end);
      if (end == text || std::isnan(number)) return false;
      return set(row, roundedInt(number));
    }
  }
}

const char* text(uint32_t row) {
  if (row >= kPrefCount) return "";
  if (def(row).kind == kKindChoice) return choice(row);
  printed = formatInteger(values[row]);
  return printed.bytes;
}

void reset() {
  bool changed = false;
  bool languageChanged = false;
  for (uint32_t row = 0; row < kPrefCount; ++row) {
    if (row == kRowWhatsNewSeen || values[row] == kDefaults[row]) continue;
    values[row] = kDefaults[row];
    changed = true;
    languageChanged = languageChanged || row == kRowLanguage;
  }
  if (!changed) return;
  noteChange();
  refreshMirrors();
  if (languageChanged) applyLocale();
}

uint32_t generation() { return changes; }

bool dark(bool systemDark) {
  switch (values[kRowAppearance]) {
    case kAppearanceDark:
      return true;
    case kAppearanceLight:
      return false;
    default:
      return systemDark;
  }
}

int32_t codeFontSize(bool touch) {
  if (values[kRowCodeFontSize] > 0) return values[kRowCodeFontSize];
  return touch ? kAutomaticTouchCodeFontSize : kAutomaticCodeFontSize;
}

int32_t indentWidth() { return values[kRowIndentWidth] == kIndentTwoWord ? 2 : 4; }

float gameVolume() { return volumeMirror.load(); }

bool snapZoom() { return snapZoomMirror.load(); }

void setAppActive(bool on) { active.exchange(on); }
bool appActive() { return active.load(); }
bool muteGame() { return !active.load() && muteMirror.load(); }
bool holdGame() { return !active.load() && pauseMirror.load(); }

void setReduceMotion(bool on) { reducedMotion.exchange(on); }
bool reduceMotion() { return reducedMotion.load(); }

}  // namespace tvu::prefs
