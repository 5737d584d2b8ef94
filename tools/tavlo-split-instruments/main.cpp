// tavlo-split-instruments FONT OUT_DIR: writes each General MIDI program of a
// SoundFont 2 font as a font of its own, OUT_DIR/000.sf2 to 127.sf2 from bank
// 0 and 128.sf2 for the standard drum kit (bank 128, program 0), the files an
// exported game plays its MIDI music through. Exit 1 with the reason when the
// font cannot be read, lacks one of those presets or a file cannot be written.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "platform/files/standard_output.h"
#include "platform/files/write_failure.h"
#include "platform/soundfont/preset_alone.h"

namespace {

constexpr int kDrumBank = 128;
constexpr int kDrumKitFile = 128;
// The largest font read whole: General MIDI fonts in Debian are up to a few hundred MB.
constexpr std::uint64_t kMaxFontBytes = 1ull << 30;
constexpr const char* kUsage = "usage: tavlo-split-instruments FONT.sf2 OUT_DIR\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return tavlo_files::finishStandardOutput("tavlo-split-instruments", 0);
  }
  if (argc != 3) {
    const std::string wrong =
        argc < 3 ? "FONT.sf2 and OUT_DIR are needed" : "one font is split, not also '" + std::string(argv[3]) + "'";
    std::fprintf(stderr, "tavlo-split-instruments: %s\n%s", wrong.c_str(), kUsage);
    return 2;
  }
  const std::string fontPath = argv[1], outDir = argv[2];
  std::string why;
  const auto bytes = tavlo_files::readInputFile(fontPath, why, kMaxFontBytes);
  if (!bytes) {
    std::fprintf(stderr, "tavlo-split-instruments: %s\n", why.c_str());
    return 1;
  }
  std::string error;
  const auto font = tavlo_split::readFont(*bytes, error);
  if (!font) {
    std::fprintf(stderr, "%s: %s\n", fontPath.c_str(), error.c_str());
    return 1;
  }
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  for (int file = 0; file <= kDrumKitFile; ++file) {
    const tavlo_split::PresetId preset = file == kDrumKitFile ? tavlo_split::PresetId{kDrumBank, 0}
                                                               : tavlo_split::PresetId{0, file};
    const auto alone = tavlo_split::presetAlone(*font, preset);
    if (!alone) {
      std::fprintf(stderr, "%s has no usable preset %d of bank %d\n", fontPath.c_str(), preset.program, preset.bank);
      return 1;
    }
    char name[16];
    std::snprintf(name, sizeof name, "/%03d.sf2", file);
    const std::string path = outDir + name;
    if (!tavlo_files::replaceFileAtomically(path.c_str(), *alone)) {
      std::fprintf(stderr, "tavlo-split-instruments: %s\n", tavlo_files::cannotWriteText(path, errno).c_str());
      return 1;
    }
  }
  return 0;
}
