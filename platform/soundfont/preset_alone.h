// One preset of a SoundFont 2 font written as a font of its own: the preset's
// zones, the instruments they name and the samples those play (with their
// stereo partners), renumbered, and the font's INFO list (its name and
// copyright) kept as it was. The split font plays the preset exactly as the
// whole font does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavlo_split {

// Moves whenever presetAlone would write other bytes for the same font, so
// presets kept from an older cut are cut again.
inline constexpr int kPresetAloneVersion = 1;

struct PresetId {
  int bank = 0;
  int program = 0;
};

// The parts of a SoundFont 2 file the split reads, as views into its bytes.
struct FontView {
  std::span<const std::uint8_t> info;     // the INFO list's body after its type
  std::span<const std::uint8_t> samples;  // "smpl": 16-bit mono samples
  std::span<const std::uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
};

// The font's parts, or none with `error` saying what is wrong (not RIFF
// "sfbk", a missing or short chunk, a list whose indices leave its tables).
std::optional<FontView> readFont(std::span<const std::uint8_t> bytes, std::string& error);

// The presets the font holds, in its own order.
std::vector<PresetId> presetsOf(const FontView& font);

// The preset alone as a whole SoundFont 2 file; none when the font has no such
// preset or one of its references leaves the font's tables.
std::optional<std::vector<std::uint8_t>> presetAlone(const FontView& font, PresetId preset);

}  // namespace tavlo_split
