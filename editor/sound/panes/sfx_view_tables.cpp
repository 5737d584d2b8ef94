// The sound-effect pane's presets, tones and slider tables.
#include "editor/sound/panes/sfx_view_tables.h"

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/sound/sfx_params.h"

namespace tvu::sound {
namespace {

// tavlo-texts: every text (the preset menu shows these, through a variable)
const char* const kPresetLabels[kSfxPresetCount] = {"Coin", "Laser", "Explosion", "Power-up",
                                                     "Hit",  "Jump",  "Blip",      "Surprise"};
const char* const kToneTechnical[4] = {"Square", "Sawtooth", "Triangle", "Noise"};

// tavlo-texts: texts at 2, 3, 4 (the quick sliders' names and ends, through a variable)
const SfxQuickRow kQuick[kSfxQuickCount] = {
    {4, "Pitch", "low", "high", false},     {6, "Slide", "down", "up", true},
    {100, "Length", "short", "long", false}, {2, "Punch", "soft", "punchy", false},
    {8, "Wobble", "none", "lots", false},
};

// tavlo-texts: texts at 1 (the advanced groups' headings, through a variable)
const SfxGroup kGroups[kSfxGroupCount] = {
    {"Shape over time", 0, 3}, {"Pitch", 3, 2}, {"Wobble", 5, 1},          {"Pitch jump", 6, 2},
    {"Pulse (Retro only)", 8, 2}, {"Muffle and thin", 10, 5}, {"Echo", 15, 2},
};

// tavlo-texts: texts at 2 (the advanced sliders' names, through a variable)
const SfxItem kItems[kSfxItemCount] = {
    {0, "Fade in", "Attack", false},        {1, "Hold", "Sustain", false},
    {3, "Fade out", "Decay", false},        {5, "Lowest pitch", "Min", false},
    {7, "Slide speed-up", "Accel", true},   {9, "Wobble speed", "Speed", false},
    {10, "Jump by", "Mod", true},           {11, "Jump after", "Speed", false},
    {12, "Width", "Duty", false},           {13, "Width sweep", "Sweep", true},
    {14, "Muffle", "LP Cutoff", false},     {15, "Muffle sweep", "LP Sweep", true},
    {16, "Ring", "LP Res.", false},         {17, "Thin", "HP Cutoff", false},
    {18, "Thin sweep", "HP Sweep", true},   {19, "Echo", "Offset", true},
    {20, "Echo sweep", "Sweep", true},
};

}  // namespace

const char* l10nText(const char* english) { return l10nLookup(l10nHash(english), english); }

SfxEmptyWords sfxEmptyWords() {
  static L10nLiteral title = l10nLiteral("Pick a sound");
  static L10nLiteral text = l10nLiteral("SFX shows the sound picked in the bank.");
  static L10nLiteral make = l10nLiteral("Make a Sound Effect");
  return {title.text(), text.text(), make.text()};
}

const char* sfxPresetLabel(unsigned preset) {
  return l10nText(kPresetLabels[preset < kSfxPresetCount ? preset : kSfxPresetCount - 1]);
}

const char* sfxToneTechnical(unsigned waveform) { return kToneTechnical[waveform < 4 ? waveform : 0]; }
const SfxQuickRow& sfxQuick(unsigned row) { return kQuick[row < kSfxQuickCount ? row : 0]; }
const SfxGroup& sfxGroup(unsigned group) { return kGroups[group < kSfxGroupCount ? group : 0]; }
const SfxItem& sfxItem(unsigned item) { return kItems[item < kSfxItemCount ? item : 0]; }

}  // namespace tvu::sound
