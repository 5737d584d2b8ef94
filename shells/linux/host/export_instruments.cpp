// Cutting an export's instruments out of the General MIDI font, and keeping them.
#include "shells/linux/host/export_instruments.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "editor/base/text_hash.h"
#include "editor/export/exporter.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/soundfont/preset_alone.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/resource_file.h"
#include "shells/linux/host/resources/xdg_places.h"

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
// The temporary file of a write by an older Tavlo: the target's name, the
// writer's own id, then this. None is written now; one in the cache is what a
// killed export left.
constexpr std::string_view kCuttingSuffix = ".cutting";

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

// Whether a kept file is the whole preset: a SoundFont that reads, holding that one preset.
bool wholePreset(const std::vector<std::uint8_t>& bytes, tavlo_split::PresetId preset) {
  std::string why;
  const auto view = tavlo_split::readFont(bytes, why);
  if (!view) return false;
  const std::vector<tavlo_split::PresetId> presets = tavlo_split::presetsOf(*view);
  return presets.size() == 1 && presets[0].bank == preset.bank && presets[0].program == preset.program;
}

// A cache that cannot be written costs the next export a cut; an export that
// meets another's write of the same preset leaves the file to that one.
void keep(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  tavlo_files::replaceFileAtomically(path.c_str(), bytes);
}

// Removes the temporary files killed exports left in the folder: a write's that
// no writer holds, and every one of an older writer.
void clearStaleTemporaries(const std::string& folder) {
  const std::optional<std::vector<tavlo_files::FolderEntry>> entries = tavlo_files::listFolder(folder);
  if (!entries) return;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    const std::string_view name = entry.name;
    if (!entry.regular) continue;
    if (name.ends_with(tavlo_files::kSavingSuffix)) {
      const std::string_view target = name.substr(0, name.size() - tavlo_files::kSavingSuffix.size());
      tavlo_files::removeStaleTemporary((folder + "/" + std::string(target)).c_str());
    } else if (name.ends_with(kCuttingSuffix)) {
      std::error_code error;
      std::filesystem::remove(folder + "/" + entry.name, error);
    }
  }
}

}  // namespace

InstrumentPlaces instrumentPlaces() {
  return {HostResources::url(kGeneralMidiFont), xdgPlaces().cacheHome + "/tavlo/instruments"};
}

ExportInstruments::ExportInstruments(InstrumentPlaces places) : places_(std::move(places)) {}

bool ExportInstruments::isInstrument(std::string_view need) { return instrumentFile(need).has_value(); }

bool ExportInstruments::findFont() {
  if (found_) return !folder_.empty();
  found_ = true;
  struct stat status {};
  if (!places_.font || ::stat(places_.font->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    error_ = kNoGeneralMidiFontText;
    return false;
  }
  // The font's real place, its size and its time name its cut presets without
  // a read of its hundred megabytes: another font, this one changed, or a new
  // cutter never meets the presets of the old.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(*places_.font, error);
  std::uint64_t place = tvu::kFnvOffsetBasis;
  tvu::hashText(&place, (error ? std::filesystem::path(*places_.font) : real).c_str());
  char key[96];
  std::snprintf(key, sizeof key, "v%d-%016" PRIx64 "-%" PRIx64 "-%" PRIx64 ".%09ld", tavlo_split::kPresetAloneVersion,
                place, static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_mtim.tv_sec),
                static_cast<long>(status.st_mtim.tv_nsec));
  folder_ = places_.cache + "/" + key;
  clearStaleTemporaries(folder_);
  return true;
}

bool ExportInstruments::readFont() {
  if (read_) return !font_.empty();
  read_ = true;
  auto bytes = readResourceFile(*places_.font, kMaxFontBytes);
  std::string why;
  if (!bytes || !tavlo_split::readFont(*bytes, why)) {
    error_ = kBadGeneralMidiFontText;
    return false;
  }
  font_ = std::move(*bytes);
  return true;
}

std::optional<std::vector<std::uint8_t>> ExportInstruments::bytes(std::string_view need) {
  const std::optional<int> file = instrumentFile(need);
  if (!file || !findFont()) return std::nullopt;
  const tavlo_split::PresetId preset = *file == kDrumKitFile ? tavlo_split::PresetId{kDrumBank, 0}
                                                              : tavlo_split::PresetId{0, *file};
  const std::string path = folder_ + "/" + std::string(need.substr(tvu::exporter::kInstrumentsFolder.size()));
  if (auto kept = readResourceFile(path, kMaxFontBytes); kept && wholePreset(*kept, preset)) return kept;
  if (!readFont()) return std::nullopt;
  // Reading the font's parts again only walks its chunk headers.
  std::string why;
  const auto view = tavlo_split::readFont(font_, why);
  auto alone = view ? tavlo_split::presetAlone(*view, preset) : std::nullopt;
  if (!alone) return std::nullopt;
  std::error_code made;
  std::filesystem::create_directories(folder_, made);
  if (!made) keep(path, *alone);
  return alone;
}

}  // namespace tavlo_host
