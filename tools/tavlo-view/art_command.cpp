// tavlo-view art LIST STYLE SEED OUTDIR [--palette NAME]: every sheet under its
// file name with its ".meta.json" sidecar, and cover.png, then one line per
// sheet with its size and hash.
#include "tools/tavlo-view/art_command.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <iterator>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/assets/house.h"
#include "editor/capi/tvu.h"
#include "platform/files/bounded_read.h"

namespace tavlo_view {
namespace {

// Turns the command's arguments into drawn sheets on disk in one pass. The arguments are checked
// first, then the roles are read and the images generated in memory, and only after that is the
// output folder made and written to. So a wrong argument, an unreadable list or a style that
// cannot draw it returns 2 before a folder or file is made, while a failure from the folder onward
// returns 1 and leaves the files already written. Messages and results gather in the caller's
// strings, and the listing reaches `out` only once the cover is written too.
constexpr const char* kArtUsage = "usage: tavlo-view art LIST STYLE SEED OUTDIR [--palette NAME]\n";
constexpr const char* kHouseList = "house";
constexpr const char* kCoverFile = "cover.png";
// Far more than any art list of at most 64 roles needs.
constexpr std::uint64_t kMaxListBytes = 1 << 20;

// The roles of the list; false with why in `message` (the whole line after "tavlo-view: ").
bool readList(const std::string& path, std::vector<tvu::art::Role>* roles, std::string* message) {
  // The word is matched before the file system is looked at, so a list file that is itself called
  // "house" has to be given as "./house".
  if (path == kHouseList) {
    *roles = tvu::art::houseList();
    return true;
  }
  const std::optional<std::vector<uint8_t>> text = tavlo_files::readInputFile(path, *message, kMaxListBytes);
  if (!text) return false;
  // Only a parse failure gets the path put in front of its message; a read failure goes out just
  // as readInputFile worded it.
  if (tvu::art::parseArtList(reinterpret_cast<const char*>(text->data()), text->size(), roles, message)) return true;
  *message = path + ": " + *message;
  return false;
}

// Empty when written; otherwise why not, in the system's words where it gave some.
std::string writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // An image that encoded to no bytes stops the run here instead of leaving an empty file.
  if (bytes.empty()) return "nothing to write";
  // Cleared first so that a value left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (tvu_write_file_atomic(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()))) return {};
  return errno != 0 ? std::strerror(errno) : "the file could not be replaced";
}

}  // namespace

int runArtCommand(const std::vector<std::string>& args, std::string* out, std::string* err) {
  const auto usage = [&](const std::string& wrong) {
    *err += "tavlo-view: " + wrong + "\n" + kArtUsage;
    return 2;
  };
  if (args.size() < 4 || args[3].empty()) return usage("art needs LIST STYLE SEED OUTDIR");
  // The checks build on each other: after these three lines the count is either 4, or 6 with
  // "--palette" at index 4, which is what reading args[5] below relies on.
  if (args.size() > 4 && args[4] != "--palette") return usage("art takes no '" + args[4] + "'");
  if (args.size() == 5) return usage("--palette needs a NAME");
  if (args.size() > 6) return usage("art takes no '" + args[6] + "'");
  const std::string& listPath = args[0];
  const std::string& styleText = args[1];
  const std::string& folder = args[3];
  const int style = tvu::art::styleByKey(styleText.c_str());
  if (style < 0) return usage("no art style is called '" + styleText + "'");
  uint32_t seed = 0;
  const char* seedEnd = args[2].data() + args[2].size();
  // The number must fill the whole argument and fit 32 bits: "12" gives 12, "12x" stops at the x,
  // "-1" does not match an unsigned number, and "4294967296" is out of range.
  const auto [stop, error] = std::from_chars(args[2].data(), seedEnd, seed);
  if (args[2].empty() || error != std::errc{} || stop != seedEnd) {
    return usage("the SEED is a whole number, not '" + args[2] + "'");
  }
  const std::string palette = args.size() == 6 ? args[5] : "tavlo16";

  std::vector<tvu::art::Role> roles;
  std::string message;
  if (!readList(listPath, &roles, &message)) {
    *err += "tavlo-view: " + message + "\n";
    return 2;
  }
  const uint32_t styleIndex = static_cast<uint32_t>(style);
  std::vector<tvu::art::Image> images;
  // The order matters: generate runs only for roles and a style that canFill has accepted.
  if (!tvu::art::canFill(roles, styleIndex) ||
      !tvu::art::generate(roles, styleIndex, palette.c_str(), seed, &images)) {
    *err += "tavlo-view: the style " + styleText + " cannot draw this list\n";
    return 2;
  }
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  // The error code is tested, not the returned bool, because create_directories also returns false
  // when the folder already exists.
  if (made) {
    *err += "tavlo-view: cannot make the folder " + folder + ": " + made.message() + "\n";
    return 1;
  }
  std::string listing;
  for (size_t i = 0; i < images.size(); ++i) {
    const tvu::art::Image& image = images[i];
    const std::vector<uint8_t> bytes = tvu::art::png(image);
    const std::string path = folder + "/" + image.file;
    if (const std::string why = writeFile(path, bytes); !why.empty()) {
      *err += "tavlo-view: cannot write " + path + ": " + why + "\n";
      return 1;
    }
    // The images come in the list's order, one a role.
    const std::string sidecar = i < roles.size() ? tvu::art::sidecarOf(roles[i]) : std::string();
    const std::string sidecarPath = folder + "/" + tvu::art::sidecarName(image.file);
    // Without the second test, an empty sidecar name would make the folder itself the file to
    // write.
    if (!sidecar.empty() && sidecarPath != folder + "/") {
      if (const std::string why = writeFile(sidecarPath, std::vector<uint8_t>(sidecar.begin(), sidecar.end()));
          !why.empty()) {
        *err += "tavlo-view: cannot write " + sidecarPath + ": " + why + "\n";
        return 1;
      }
    }
    // The hash is taken over the encoded PNG bytes, so it changes with the encoding as well as
    // with the pixels.
    listing += image.file + " " + std::to_string(image.w) + "x" + std::to_string(image.h) + " " +
               tvu::art::hashOf(bytes) + "\n";
  }
  // The cover is drawn afresh from the roles with the same style, palette and seed, not pasted
  // together from the sheets above.
  const std::vector<uint8_t> coverBytes = tvu::art::pngRgba(
      tvu::art::cover(roles, styleIndex, palette.c_str(), seed), tvu::art::kCoverW, tvu::art::kCoverH);
  const std::string coverPath = folder + "/" + kCoverFile;
  if (const std::string why = writeFile(coverPath, coverBytes); !why.empty()) {
    *err += "tavlo-view: cannot write " + coverPath + ": " + why + "\n";
    return 1;
  }
  *out += listing;
  return 0;
}

}  // namespace tavlo_view
