// The sound-effect pane's fixed tables: the eight presets, the tones' technical
// names, the five quick sliders and the seven groups of advanced sliders. Texts
// are English; callers look them up in the localisation tables when shown.
#pragma once

#include <cstdint>

namespace tvu::sound {

inline constexpr unsigned kSfxQuickCount = 5;
inline constexpr unsigned kSfxGroupCount = 7;
inline constexpr unsigned kSfxItemCount = 17;

struct SfxQuickRow {
  unsigned parameter;
  const char* label;
  const char* low;
  const char* high;
  bool centred;
};

struct SfxGroup {
  const char* title;
  unsigned first;
  unsigned count;
};

struct SfxItem {
  unsigned parameter;
  const char* label;
  const char* technical;
  bool centred;
};

// The preset's label, localised ("Coin" for 0); the die's for any number past the table.
const char* sfxPresetLabel(unsigned preset);
// "Square", "Sawtooth", "Triangle", "Noise"; the first for any other waveform.
const char* sfxToneTechnical(unsigned waveform);
const SfxQuickRow& sfxQuick(unsigned row);
const SfxGroup& sfxGroup(unsigned group);
const SfxItem& sfxItem(unsigned item);
// The empty bank's words, localised: laid out and drawn from this one copy.
struct SfxEmptyWords {
  const char* title;
  const char* text;
  const char* make;
};
SfxEmptyWords sfxEmptyWords();

// The localised form of an English text of these tables.
const char* l10nText(const char* english);

}  // namespace tvu::sound
