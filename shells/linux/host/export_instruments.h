// The General MIDI instruments an export's music plays ("Instruments-standard/
// NNN.sf2"): each preset is cut out of the installed General MIDI font, the one
// the editor plays games' music through, the first time an export asks for it,
// and kept in the user's cache folder under a key made of the font's place,
// size and modification time and the cutter's version, so a later export takes
// the same file without reading the font, and a changed font is cut anew. A
// kept preset is read as a SoundFont before it is used and cut again when it
// does not read; each preset is written whole through the atomic writer, whose
// lock keeps exports at once from writing over each other, and what killed
// exports left there is cleared by the next. One object serves one export: the
// font is read at most once, and only when a preset must be cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_host {

// The words of an export whose music needs instruments when there is no font to take them from.
inline constexpr const char* kNoGeneralMidiFontText = "General MIDI font not found (install fluid-soundfont-gm)";
inline constexpr const char* kBadGeneralMidiFontText = "The General MIDI font cannot be read";

struct InstrumentPlaces {
  std::optional<std::string> font;  // the General MIDI font; none when it is not installed
  std::string cache;                // the folder the cut presets are kept in
};

// The application's General MIDI font and "$XDG_CACHE_HOME/tavlo/instruments".
InstrumentPlaces instrumentPlaces();

class ExportInstruments {
 public:
  explicit ExportInstruments(InstrumentPlaces places);

  // Whether an export's need of this name is an instrument.
  static bool isInstrument(std::string_view need);

  // The instrument's font: kept from an earlier export, else cut now and kept.
  // None when the name is no instrument or the font lacks its preset (the game
  // then goes without it), or when the font is missing or unreadable, which
  // `error` then says.
  std::optional<std::vector<std::uint8_t>> bytes(std::string_view need);
  const std::string& error() const { return error_; }

 private:
  bool findFont();
  bool readFont();

  InstrumentPlaces places_;
  bool found_ = false;              // the font was looked at, whatever came of it
  std::string folder_;              // the cache folder of this font, from its place, size and time
  bool read_ = false;               // the font was read, whatever came of it
  std::vector<std::uint8_t> font_;  // its bytes when it reads as a SoundFont 2 font
  std::string error_;
};

}  // namespace tavlo_host
