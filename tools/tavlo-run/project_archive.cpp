// A packaged game ("game.tavlo") loaded into the same file map as a project folder,
// through the one ZIP reader the player uses.
#include "platform/zip/zip_archive.h"
#include "tools/tavlo-run/file_io.h"
#include "tools/tavlo-run/project_files.h"

namespace tavlo_run {

ProjectLoad loadProjectArchive(const std::filesystem::path& file) {
  ProjectLoad load;
  std::vector<std::uint8_t> bytes;
  // Refused as the player refuses a package past the bound.
  const ReadOutcome read = readFileBounded(file, kMaxProjectBytes, bytes);
  if (read != ReadOutcome::Read) {
    load.error = readFailureText(file, read, kMaxProjectBytes);
    return load;
  }
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bytes);
  if (!archive) {
    load.error = file.string() + ": " + std::string(tavlo_zip::kInvalidZipArchive);
    return load;
  }
  // Refused as the player refuses it: which of two entries of one name is the game's is no reader's to pick.
  if (const std::optional<std::string> twice = archive->repeatedName()) {
    load.error = file.string() + ": " + tavlo_zip::repeatedNameText(*twice);
    return load;
  }
  std::uint64_t totalBytes = 0;
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (entry.isDirectory()) continue;
    if (load.files.size() == kMaxProjectFiles) {
      load.error = "the project holds more than " + std::to_string(kMaxProjectFiles) + " files";
      load.files.clear();
      return load;
    }
    // An unreadable entry counts as missing, as it does for the player.
    std::optional<std::vector<std::uint8_t>> data = archive->read(entry);
    if (!data) continue;
    totalBytes += data->size();
    if (totalBytes > kMaxProjectBytes) {
      load.error = "the project's files add up to more than 1 GiB";
      load.files.clear();
      return load;
    }
    load.files.emplace(entry.name, std::move(*data));
  }
  load.ok = true;
  return load;
}

ProjectLoad loadProject(const std::filesystem::path& path) {
  std::error_code error;
  ProjectLoad load = std::filesystem::is_regular_file(path, error) && path.extension() == kPackageExtension
                         ? loadProjectArchive(path)
                         : loadProjectFiles(path);
  addBankSounds(load.files);
  return load;
}

}  // namespace tavlo_run
