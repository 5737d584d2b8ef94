// A session on a project folder: opened from the folder's files, attached to
// the folder and its watch (the window then shows what the folder holds), and
// the bytes a folder write stores.
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

std::string lastComponentOf(std::string path) {
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::uint8_t> copied(const std::uint8_t* bytes, std::uint32_t length) {
  if (bytes == nullptr || length == 0) return {};
  return {bytes, bytes + length};
}

}  // namespace

std::shared_ptr<HostSession> HostSession::open(const std::string& folder, UserDefaults* defaults, MainLoop& loop,
                                               bool watch, const std::string& dataHome, std::uint32_t platform) {
  std::unique_ptr<HostFolderProject> project = HostFolderProject::open(folder, dataHome);
  if (project == nullptr) return nullptr;
  const auto archive = project->archive();
  if (!archive) return nullptr;
  auto session = create(*archive, project->url(), lastComponentOf(project->url()), defaults, loop, platform);
  if (session == nullptr) return nullptr;
  // Only what the editor received is the editor's to remove: a file the
  // archive did not carry would otherwise look deleted to the first write.
  std::vector<std::string> missing;
  for (const auto& [name, known] : project->known()) {
    if (!session->fileBytes(name)) missing.push_back(name);
  }
  for (const std::string& name : missing) project->leaveAlone(name);
  // Packing stamps the settings; the game keeps the folder's own bytes, so
  // that the first write changes nothing a person did not change.
  const std::string settings(kSettingsFile);
  if (const Bytes* agreed = project->knownData(settings);
      agreed != nullptr && session->fileBytes(settings) != *agreed) {
    CoreBytes::with(*agreed, [&](const std::uint8_t* pointer, std::uint32_t count) {
      tvu_game_set_file(session->game(), settings.c_str(), pointer, count);
      return true;
    });
  }
  session->attach(std::move(project), watch);
  return session;
}

void HostSession::attach(std::unique_ptr<HostFolderProject> project, bool watch) {
  finishBackgroundWrite();
  // A folder project moved elsewhere stays what it was, edits it cannot write included.
  const bool becomesFolder = folder == nullptr;
  if (folder != nullptr) folder->stopWatching();
  folder = std::move(project);
  // What was kept for a tab belongs to the project as any file does once it lives elsewhere.
  keptDeleted_.clear();
  tvu_game_set_keeps_side_files(game(), folder == nullptr ? 1 : 0);
  if (folder == nullptr) return;
  url = folder->url();
  title = lastComponentOf(folder->url());
  updateTitle();
  if (becomesFolder) dropWhatNoFolderHolds();
  if (!watch) return;
  const std::weak_ptr<HostSession> weak = weak_from_this();
  folder->watch(loop_, [weak] {
    if (const std::shared_ptr<HostSession> session = weak.lock()) session->takeOutsideChanges();
  });
}

std::vector<std::string> HostSession::takeKeptVersion(const FileMap& kept, const std::string& base) {
  std::vector<std::string> held;
  if (folder == nullptr) return held;
  ChangeSet changes;
  for (const auto& [name, bytes] : kept) {
    if (!HostProjectFolder::isContent(name) || folder->leftAlone().contains(name)) continue;
    if (writtenBytes(name) != bytes) changes[name] = bytes;
  }
  for (const auto& entry : contentFiles()) {
    if (!kept.contains(entry.first)) changes[entry.first] = std::nullopt;
  }
  if (changes.empty()) return held;
  if (folder->knownDigest() != base) {
    for (const auto& entry : changes) {
      const Bytes* there = folder->knownData(entry.first);
      folder->hold(entry.first, there != nullptr ? std::optional<Bytes>(*there) : std::nullopt);
      held.push_back(entry.first);
    }
  }
  takeIn(changes, true, "");
  noteEdit();
  return held;
}

std::optional<std::vector<std::uint8_t>> HostSession::writtenBytes(const std::string& name) const {
  if (name != kSettingsFile) return host_->file(name);
  std::uint32_t length = 0;
  const std::uint8_t* stamped = tvu_game_settings_to_write(game(), &length);
  if (stamped == nullptr) return std::nullopt;
  return copied(stamped, length);
}

std::vector<std::string> HostSession::filesNoFolderHolds() const {
  std::vector<std::string> names;
  for (const std::string& name : fileNames()) {
    if (!HostProjectFolder::isContent(name) && tvu_game_file_archived(game(), name.c_str()) != 0) names.push_back(name);
  }
  return names;
}

void HostSession::dropWhatNoFolderHolds() {
  ChangeSet gone;
  for (const std::string& name : filesNoFolderHolds()) {
    tvu_chrome_follow_file(chrome_, name.c_str(), nullptr);
    gone[name] = std::nullopt;
  }
  if (!gone.empty()) takeIn(gone, true, "");
}

std::map<std::string, std::vector<std::uint8_t>> HostSession::contentFiles() const {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : fileNames()) {
    if (!HostProjectFolder::isContent(name)) continue;
    std::uint32_t length = 0;
    const std::uint8_t* bytes = name == kSettingsFile ? tvu_game_settings_to_write(game(), &length)
                                                      : tvu_game_file(game(), name.c_str(), &length);
    files[name] = copied(bytes, length);
  }
  return files;
}

}  // namespace tavlo_host
