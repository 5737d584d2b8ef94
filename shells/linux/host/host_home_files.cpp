// The home flows' file work: project covers, a folder project duplicated with
// a new identity, and free names for new archives in a folder.
#include <filesystem>

#include "platform/files/bounded_read.h"
#include "shells/linux/host/archive_entry.h"
#include "shells/linux/host/file_names.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_home.h"

namespace tavlo_host {
namespace {

// A cover is a small picture; a larger "cover.png" is not read.
constexpr std::uint64_t kLargestCover = std::uint64_t{64} << 20;

std::optional<Bytes> readFile(const std::string& path, std::uint64_t largest) {
  Bytes bytes;
  if (tavlo_files::readFileBounded(path, largest, bytes) != tavlo_files::ReadOutcome::Read) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<Bytes> HostHome::coverOfArchive(const Bytes& archive) {
  const std::unique_ptr<HostGame> game = HostGame::fromProject(archive);
  if (game == nullptr) return std::nullopt;
  return game->file("cover.png");
}

std::optional<Bytes> HostHome::coverOf(const std::string& path) {
  if (HostProjectFolder::isDirectory(path)) return readFile(path + "/cover.png", kLargestCover);
  // The one entry, read from the file's directory: the home list reads every
  // project's cover on each reload, and a whole archive opened as a game for
  // one picture costs more than the reload may take.
  return ArchiveEntry::read("cover.png", path);
}

std::optional<HostProjectFolder::Failure> HostHome::duplicateFolder(const std::string& source, const std::string& to) {
  const HostProjectFolder::Failure notAProject{HostProjectFolder::Failure::Kind::NotAProject, {}};
  const std::optional<FileMap> files = HostProjectFolder::content(source);
  if (!files.has_value()) return notAProject;
  const std::optional<Bytes> packed = HostProjectFolder::archive(*files);
  if (!packed.has_value()) return notAProject;
  const std::optional<NewProject> renewed = newProject(*packed, std::nullopt, std::nullopt);
  if (!renewed.has_value()) return notAProject;
  const std::optional<HostProjectFolder::ArchiveContent> content = HostProjectFolder::contentOfArchive(renewed->bytes);
  if (!content.has_value()) return notAProject;
  return HostProjectFolder::write(content->files, to);
}

std::string HostHome::freeURL(const std::string& folder, const std::string& name) {
  const std::string base = fileName(name);
  std::string candidate = folder + "/" + base + ".tavlo";
  std::error_code error;
  // Taken is anything at all at the path, a folder or a broken link too.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++n) {
    candidate = folder + "/" + base + " " + std::to_string(n) + ".tavlo";
  }
  return candidate;
}

std::string HostHome::fileName(const std::string& text) { return tavlo_host::fileName(text); }

}  // namespace tavlo_host
