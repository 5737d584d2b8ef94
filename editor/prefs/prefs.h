// tvu::prefs: the application's preferences, a fixed table of integer values read
// by row number and written through `set`, which validates; readers compare
// `generation` with the value they saw last instead of receiving change events.
// Beside them, the facts the host reports: the device, whether the application
// is active, reduced motion and the system's languages, from which with the
// language row the interface locale is chosen.
//
// Main thread only, but for `gameVolume` and `muteGame`, which the audio thread
// calls: they read atomic mirrors of the values and take no lock.
#pragma once

#include <cstdint>

#include "editor/prefs/pref_list.h"

namespace tvu::prefs {

enum PrefKind : uint8_t { kKindBool = 0, kKindChoice = 1, kKindInt = 2 };

// One row of the preferences table; static.
struct PrefDef {
  const char* key;           // the name the host keeps the value under
  uint8_t kind;              // PrefKind
  int32_t defaultValue;
  int32_t min, max;          // int rows only
  const char* const* words;  // choice rows: the words, ended by null; else null
};

// Row numbers, named from the list: kRowAppearance, kRowLanguage, ...
enum PrefRow : uint32_t {
#define TVU_PREF_ROW(name, ...) kRow##name,
  TVU_PREFERENCES(TVU_PREF_ROW)
#undef TVU_PREF_ROW
      kPrefCount
};

// What the lookups of the preference, section and row tables give for no match.
inline constexpr uint32_t kNotFound = 0xFFFFFFFFu;

// Row 0: a choice of these.
enum Appearance : int32_t { kAppearanceAutomatic = 0, kAppearanceDark = 1, kAppearanceLight = 2 };

// Host platforms (the numbering of TVUPlatformKind); 4 or more reads as the Mac.
enum Platform : uint32_t { kPlatformMac = 0, kPlatformWindows = 1, kPlatformIPad = 2, kPlatformWeb = 3 };
inline constexpr uint32_t kPlatformCount = 4;

uint32_t count();
// A row past the table gives row 0.
const PrefDef& def(uint32_t row);
// The number of words of a choice row; 0 for other rows.
uint32_t wordCount(uint32_t row);
// Exact, case-sensitive key match; kNotFound for null or an unknown key.
uint32_t find(const char* key);

// Reads: 0, false or "" past the table.
int32_t value(uint32_t row);
bool on(uint32_t row);
// A choice row's current word; "" for other rows.
const char* choice(uint32_t row);

// Validates and stores; true when a new value was stored (the change counter
// then moves). Bool rows take any non-zero as 1; choice rows refuse an index
// out of range; int rows clamp (rows 3 and 18 keep 0 or less as 0, automatic).
bool set(uint32_t row, int32_t v);
// The same from text: "1"/"true"/"yes", "0"/"false"/"no", a word, or a number
// read in the "C" locale and rounded half away from zero. Words compare ASCII case-blind.
bool setText(uint32_t row, const char* text);
// A choice row's word, else "%d". Numbers live in one buffer the next call overwrites.
const char* text(uint32_t row);
// Every row but "whats_new.seen" back to its default; the counter moves once when anything changed.
void reset();
// Starts at 1.
uint32_t generation();

bool dark(bool systemDark);
int32_t codeFontSize(bool touch);
int32_t indentWidth();
// 0 to 1; safe on the audio thread.
float gameVolume();
// The sprite canvas's whole-step zoom.
bool snapZoom();

// The device: a platform of 4 or more becomes the Mac; moves the counter.
void setDevice(uint32_t platform, uint64_t memoryBytes);
uint32_t devicePlatform();
uint64_t deviceMemory();

// Megabytes of game history for a device (memory 0: not known).
uint32_t recommendedHistoryMB(uint32_t platform, uint64_t memoryBytes);
uint32_t recommendedHistoryMB();
uint32_t historyCeilingMB();
uint32_t historyMB();
uint64_t historyBudgetBytes();
// The settings stepper's next size: a power of two from 16 up to the ceiling.
uint32_t historyStep(uint32_t currentMB, int32_t direction);

void setAppActive(bool active);
bool appActive();
// Safe on the audio thread.
bool muteGame();
bool holdGame();

void setReduceMotion(bool on);
bool reduceMotion();

// A copy of the system's preferred language tags; null stores "".
void setSystemLocaleTags(const char* text);
const char* systemLocaleTags();
// Resolves the language row (or, for its empty word, the system's tags) to a
// locale; when that is new, switches to it and hands its code to the help hook.
void applyLocale();

// The help library sits above this one and registers here to follow the
// interface locale; null removes it.
using HelpLocaleHook = void (*)(const char* localeCode);
void setHelpLocaleHook(HelpLocaleHook hook);

}  // namespace tvu::prefs
