// tavlo-package OUT DIR [DIR...]: packs a game's project folder into a game
// package for the player, so the build can put a sample game beside
// tavlo-player. Every regular file under each DIR is an entry named by its path
// below that DIR (with "/"), deflated, in name order; links and other special
// files are left out. Further folders add files the build made (a name found
// in two folders is refused). A sound bank goes in as its sounds, one
// "BANK/SOUND.wav" each, as an export carries it, since the player plays a
// bank's sounds by those names.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "formats/project_limits.h"
#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "platform/files/standard_output.h"
#include "platform/files/write_failure.h"
#include "platform/zip/zip_writer.h"
#include "shells/player/core/bank_sounds.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;

constexpr const char* kUsage = "usage: tavlo-package OUT DIR [DIR...]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return tavlo_files::finishStandardOutput("tavlo-package", 0, kFailureExit);
  }
  if (argc < 3) {
    std::fprintf(stderr, "tavlo-package: %s\n%s", argc < 2 ? "OUT and a DIR are needed" : "a DIR is needed", kUsage);
    return kUsageExit;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::map<std::string, std::filesystem::path> files;  // entry name to the file, in name order
  for (int arg = 2; arg < argc; ++arg) {
    const std::filesystem::path root = argv[arg];
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
      if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
      const std::string name = it->path().lexically_relative(root).generic_string();
      if (!files.emplace(name, it->path()).second) {
        std::fprintf(stderr, "tavlo-package: %s is in more than one folder\n", name.c_str());
        return kFailureExit;
      }
    }
    if (error) {
      std::fprintf(stderr, "tavlo-package: cannot read %s: %s\n", root.c_str(), error.message().c_str());
      return kFailureExit;
    }
  }

  std::map<std::string, std::vector<std::uint8_t>> contents;  // entry name to its bytes, in name order
  std::vector<tavlo_player::BankSoundFile> bankSounds;
  for (const auto& [name, path] : files) {
    std::string why;
    std::optional<std::vector<std::uint8_t>> read = tavlo_files::readInputFile(path, why, tvu::kMaxProjectBytes);
    if (!read) {
      std::fprintf(stderr, "tavlo-package: %s\n", why.c_str());
      return kFailureExit;
    }
    std::vector<std::uint8_t> content = std::move(*read);
    if (!name.ends_with(tavlo_player::kSoundBankExtension)) {
      contents.emplace(name, std::move(content));
      continue;
    }
    for (tavlo_player::BankSoundFile& sound : tavlo_player::bankSoundFiles(name, content)) {
      bankSounds.push_back(std::move(sound));
    }
  }
  // A file of the game under a sound's name stays: a bank never overwrites it.
  for (tavlo_player::BankSoundFile& sound : bankSounds) contents.emplace(std::move(sound.name), std::move(sound.bytes));

  // Every entry carries the same date, so the same folder always packs to the same bytes.
  tavlo_zip::ZipWriter zip(tavlo_zip::dosDateTime(0));
  for (const auto& [name, content] : contents) {
    const std::optional<tavlo_zip::PackedEntry> packed = tavlo_zip::packEntry(content);
    if (!packed || !zip.add(name, *packed)) {
      std::fprintf(stderr, "tavlo-package: %s does not fit in a game package\n", name.c_str());
      return kFailureExit;
    }
  }
  const std::vector<std::uint8_t> archive = zip.finish();
  if (archive.empty()) {
    std::fprintf(stderr, "tavlo-package: the files do not fit in a game package\n");
    return kFailureExit;
  }
  // Replaced whole, so a failed write leaves the earlier package as it was.
  if (!tavlo_files::replaceFileAtomically(out.c_str(), archive)) {
    std::fprintf(stderr, "tavlo-package: %s\n", tavlo_files::cannotWriteText(out.string(), errno).c_str());
    return kFailureExit;
  }
  return 0;
}
