// Cutting an export's instruments out of the General MIDI font, and keeping them.
#include "shells/linux/host/export_instruments.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "editor/export/exporter.h"
#include "platform/files/atomic_file.h"
#include "platform/soundfont/preset_alone.h"
#include "platform/zip/zip_writer.h"
#include "shells/linux/host/host_resources.h"
#include "shells/linux/host/resource_file.h"
#include "shells/linux/host/xdg_places.h"

namespace tavlo_host {
namespace {

// The name the share folder gives the General MIDI font, as games ask for it.
constexpr const char* kGeneralMidiFont = "GeneralUser_GS.sf2";
// The largest font read whole: General MIDI fonts in Debian are up to a few hundred MB.
constexpr std::uint64_t kMaxFontBytes = 1ull << 30;
// Files 000 to 127 are bank 0's programs; 128 is the standard drum kit, bank 128's program 0.
constexpr int kDrumKitFile = 128;
constexpr int kDrumBank = 128;
constexpr std::string_view kInstrumentSuffix = ".sf2";
constexpr std::size_t kProgramDigits = 3;

// The file number of "Instruments-standard/NNN.sf2", or none.
std::optional<int> instrumentFile(std::string_view need) {
  const std::string_view folder = tvu::exporter::kInstrumentsFolder;
  if (need.size() != folder.size() + kProgramDigits + kInstrumentSuffix.size() || !need.starts_with(folder) ||
      !need.ends_with(kInstrumentSuffix)) {
    return std::nullopt;
  }
  int file = 0;
  for (const char digit : need.substr(folder.size(), kProgramDigits)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    file = file * 10 + (digit - '0');
  }
  if (file > kDrumKitFile) return std::nullopt;
  return file;
}

}  // namespace

InstrumentPlaces instrumentPlaces() {
  return {HostResources::url(kGeneralMidiFont), xdgPlaces().cacheHome + "/tavlo/instruments"};
}

ExportInstruments::ExportInstruments(InstrumentPlaces places) : places_(std::move(places)) {}

bool ExportInstruments::isInstrument(std::string_view need) { return instrumentFile(need).has_value(); }

bool ExportInstruments::readFont() {
  if (read_) return error_.empty();
  read_ = true;
  if (!places_.font) {
    error_ = kNoGeneralMidiFontText;
    return false;
  }
  auto bytes = readResourceFile(*places_.font, kMaxFontBytes);
  if (!bytes) {
    error_ = std::filesystem::exists(*places_.font) ? kBadGeneralMidiFontText : kNoGeneralMidiFontText;
    return false;
  }
  std::string why;
  if (!tavlo_split::readFont(*bytes, why)) {
    error_ = kBadGeneralMidiFontText;
    return false;
  }
  font_ = std::move(*bytes);
  // The font's length and checksum name its cut presets: another font, or this
  // one changed, never meets the presets of the old.
  char key[40];
  std::snprintf(key, sizeof key, "%" PRIx64 "-%08" PRIx32, static_cast<std::uint64_t>(font_.size()),
                tavlo_zip::crc32Of(font_));
  folder_ = places_.cache + "/" + key;
  return true;
}

std::optional<std::vector<std::uint8_t>> ExportInstruments::bytes(std::string_view need) {
  const std::optional<int> file = instrumentFile(need);
  if (!file || !readFont()) return std::nullopt;
  const std::string path = folder_ + "/" + std::string(need.substr(tvu::exporter::kInstrumentsFolder.size()));
  if (auto kept = readResourceFile(path, font_.size()); kept && !kept->empty()) return kept;
  const tavlo_split::PresetId preset = *file == kDrumKitFile ? tavlo_split::PresetId{kDrumBank, 0}
                                                              : tavlo_split::PresetId{0, *file};
  // Reading the font's parts again only walks its chunk headers.
  std::string why;
  const auto view = tavlo_split::readFont(font_, why);
  auto alone = view ? tavlo_split::presetAlone(*view, preset) : std::nullopt;
  if (!alone) return std::nullopt;
  // A cache that cannot be written costs the next export a cut, nothing more.
  std::error_code made;
  std::filesystem::create_directories(folder_, made);
  if (!made) tavlo_files::replaceFileAtomically(path.c_str(), *alone);
  return alone;
}

}  // namespace tavlo_host
