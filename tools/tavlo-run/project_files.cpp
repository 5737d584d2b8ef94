// Loading a project folder into memory, bounded in file count and total size.
#include "tools/tavlo-run/project_files.h"

#include <system_error>

#include "tools/tavlo-run/file_io.h"

namespace tavlo_run {
namespace {

// Shorter names than this cannot be a module name and ".py".

std::string describe(const std::filesystem::path& path, const std::error_code& error) {
  return path.string() + ": " + error.message();
}

}  // namespace

ProjectLoad loadProjectFiles(const std::filesystem::path& folder) {
  ProjectLoad load;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    load.error = folder.string() + " is not a folder";
    return load;
  }
  const std::string tooManyFiles = "the project holds more than " + std::to_string(kMaxProjectFiles) + " files";
  const std::string tooManyBytes = "the project's files add up to more than 1 GiB";

  // The whole tree is walked and counted before any file is read, so a project past
  // either bound costs no reading.
  std::vector<std::filesystem::path> paths;
  std::uint64_t totalBytes = 0;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::none, error);
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // A link is never followed, so a project cannot reach files outside its folder.
    const std::filesystem::file_status status = it->symlink_status(error);
    if (error) break;
    if (!std::filesystem::is_regular_file(status)) continue;
    if (paths.size() == kMaxProjectFiles) {
      load.error = tooManyFiles;
      return load;
    }
    const std::uintmax_t size = it->file_size(error);
    if (error) break;
    if (size > kMaxProjectBytes - totalBytes) {
      load.error = tooManyBytes;
      return load;
    }
    totalBytes += size;
    paths.push_back(it->path());
  }
  if (error) {
    load.error = describe(it == std::filesystem::recursive_directory_iterator() ? folder : it->path(), error);
    return load;
  }

  std::uint64_t readBytes = 0;
  for (const std::filesystem::path& path : paths) {
    std::vector<std::uint8_t> bytes;
    // A file may have grown since it was counted.
    const ReadOutcome read = readFileBounded(path, kMaxProjectBytes - readBytes, bytes);
    if (read != ReadOutcome::Read) {
      load.error = read == ReadOutcome::TooLarge ? tooManyBytes : path.string() + ": cannot be read";
      load.files.clear();
      return load;
    }
    readBytes += bytes.size();
    load.files.emplace(path.lexically_relative(folder).generic_string(), std::move(bytes));
  }
  load.ok = true;
  return load;
}

std::string fileText(const FileMap& files, std::string_view name) {
  const auto it = files.find(name);
  return it == files.end() ? std::string() : std::string(it->second.begin(), it->second.end());
}

std::string settingsText(const FileMap& files) { return fileText(files, kSettingsFileName); }

}  // namespace tavlo_run
