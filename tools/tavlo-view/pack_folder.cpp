// A folder of pack and mechanic manifests, each with its archive when there is
// one, added to the pack library in name order through the host's C call.
#include "tools/tavlo-view/pack_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "platform/files/bounded_read.h"
#include "platform/files/whole_file.h"

namespace tavlo_view {

// Collects the .json files directly inside the folder, sorts them, and hands each to the pack
// library with the archive of the same stem. The first failure ends the run.
bool addPackFolder(const std::string& folder, std::string* err) {
  std::error_code error;
  std::vector<std::filesystem::path> manifests;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && entry.path().extension() == ".json") manifests.push_back(entry.path());
  }
  // A folder that cannot be opened gives a loop of no turns, so the error code is what tells it
  // from an empty one.
  if (error) {
    *err += "tavlo-view: cannot list " + folder + "\n";
    return false;
  }
  // Directory iteration has no set order; sorting makes the order of adding repeatable.
  std::sort(manifests.begin(), manifests.end());
  for (const std::filesystem::path& path : manifests) {
    std::string why;
    const auto manifest = tavlo_files::readInputFile(path, why);
    if (!manifest) {
      *err += "tavlo-view: " + why + "\n";
      return false;
    }
    std::filesystem::path archivePath = path;
    archivePath.replace_extension(".tavlopack");
    // A missing archive is no error: the manifest then goes in with null and size 0.
    const auto archive = tavlo_files::readWholeFile(archivePath.string());
    const bool added = tvu_packs_add(reinterpret_cast<const char*>(manifest->data()),
                                     static_cast<uint32_t>(manifest->size()), archive ? archive->data() : nullptr,
                                     archive ? static_cast<uint32_t>(archive->size()) : 0);
    if (!added) {
      *err += "tavlo-view: " + path.string() + " is not a pack or mechanic manifest\n";
      return false;
    }
  }
  return true;
}

}  // namespace tavlo_view
