// New project folders and packed folders. A new folder is written into a
// staging folder beside its destination and moved into place in one step,
// never over anything that appeared there meanwhile; its files and the move
// are flushed to the disk first, so a caller may let go of any other copy.
#include "shells/linux/host/project_folder.h"

#include <cerrno>

#include "editor/capi/tvu_autosave.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/whole_file.h"

namespace tavlo_host::HostProjectFolder {
namespace {

std::vector<std::string> namesOf(const FileMap& files) {
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

Failure failure(Failure::Kind kind, std::string detail = {}) { return Failure{kind, std::move(detail)}; }

// A write that failed, with the errno it left, taken before anything else can change it.
Failure writeFailure(const std::string& path) { return Failure{Failure::Kind::Write, path, errno}; }

}  // namespace

std::optional<Failure> write(const FileMap& files, const std::string& destination) {
  if (files.count(std::string(settingsName)) == 0) return failure(Failure::Kind::NotAProject);
  if (std::string refused = refusal(namesOf(files)); !refused.empty()) {
    return failure(Failure::Kind::Refused, std::move(refused));
  }
  if (tavlo_files::pathExists(destination)) return failure(Failure::Kind::Exists, destination);

  std::string staging = tavlo_files::parentOf(destination);
  staging += "/." + tavlo_files::lastComponentOf(destination) + ".unpacking";
  tavlo_files::removeAll(staging);
  if (!tavlo_files::makeFolder(staging)) return writeFailure(destination);
  for (const auto& [name, bytes] : files) {
    const std::string path = staging + "/" + name;
    // The editor's whole-file write, which flushes the file and the staging folder.
    if (bytes.size() > tavlo_files::kMaxWholeFileBytes ||
        !tvu_write_file_atomic(path.c_str(), bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
      const Failure failed = writeFailure(path);
      tavlo_files::removeAll(staging);
      return failed;
    }
  }
  if (!tavlo_files::moveWithoutReplacing(staging, destination)) {
    const Failure failed = writeFailure(destination);
    tavlo_files::removeAll(staging);
    return failed;
  }
  // As with a replaced file, the folder's new entry is in place once moved; a
  // parent that cannot be flushed only weakens how long that lasts.
  tavlo_files::flushFolder(tavlo_files::parentOf(destination));
  return std::nullopt;
}

Unpacked unpack(const Bytes& archiveBytes, const std::string& destination) {
  auto content = contentOfArchive(archiveBytes);
  if (!content) return {{}, {}, failure(Failure::Kind::NotAProject)};
  if (auto failed = write(content->files, destination)) return {{}, {}, std::move(failed)};
  return {std::move(content->left), std::move(content->dropped), std::nullopt};
}

Packaged packageFolder(const std::string& folder, const std::string& destination) {
  const auto files = content(folder);
  if (!files) return {{}, failure(Failure::Kind::NotAProject)};
  if (std::string refused = refusal(namesOf(*files)); !refused.empty()) {
    return {{}, failure(Failure::Kind::Refused, std::move(refused))};
  }
  if (tavlo_files::pathExists(destination)) return {{}, failure(Failure::Kind::Exists, destination)};
  auto packed = package(*files);
  if (!packed) return {{}, failure(Failure::Kind::Write, destination)};
  if (!tavlo_files::replaceFileAtomically(destination.c_str(), *packed)) return {{}, writeFailure(destination)};
  return {std::move(*packed), std::nullopt};
}

}  // namespace tavlo_host::HostProjectFolder
