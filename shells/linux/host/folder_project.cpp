// Writing, scanning and settling conflicts of an open folder project.
#include "shells/linux/host/folder_project.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "formats/project_limits.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_names.h"

namespace tavlo_host {
namespace {

// The path without "." components, doubled or trailing slashes; made absolute.
std::string standardized(const std::string& path) {
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    absolute = std::string(cwd ? cwd : "") + "/" + path;
    std::free(cwd);
  }
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= absolute.size()) {
    const std::size_t slash = std::min(absolute.find('/', at), absolute.size());
    const std::string part = absolute.substr(at, slash - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// A name the project archive carries as it is: text the editor can show, and
// an entry name the archive's reader keeps.
bool canHandOver(const std::string& name) { return tavlo_zip::isValidUtf8(name) && tavlo_zip::isSafeEntryName(name); }

}  // namespace

std::unique_ptr<HostFolderProject> HostFolderProject::open(const std::string& folder, const std::string& dataHome) {
  std::unique_ptr<HostFolderProject> project(new HostFolderProject(standardized(folder), dataHome));
  if (!HostProjectFolder::isProject(project->url_)) return nullptr;
  project->removeStaleTemporaries();
  const auto listed = HostProjectFolder::listing(project->url_);
  if (!listed) return nullptr;
  // The settings file first, so that a folder past the project's limits still opens.
  const std::string settings(HostProjectFolder::settingsName);
  std::vector<std::string> names;
  if (listed->count(settings) != 0) names.push_back(settings);
  for (const auto& entry : *listed) {
    if (entry.first != settings) names.push_back(entry.first);
  }
  std::size_t count = 0;
  std::uint64_t total = 0;
  for (const std::string& name : names) {
    const HostProjectFolder::Listed& file = listed->at(name);
    const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(file.size, 0));
    if (!canHandOver(name) || count == tvu::kMaxProjectFiles || size > tvu::kMaxProjectBytes - total) {
      project->leftAlone_.insert(name);
      continue;
    }
    auto bytes = tavlo_files::readWholeFile(project->pathOf(name));
    if (!bytes || bytes->size() > tvu::kMaxProjectBytes - total) {
      if (bytes) project->leftAlone_.insert(name);
      continue;
    }
    ++count;
    total += bytes->size();
    project->known_[name] = Known{std::move(*bytes), file.modified, file.size};
  }
  if (project->known_.count(settings) == 0) return nullptr;
  return project;
}

void HostFolderProject::removeStaleTemporaries() {
  const auto listed = HostProjectFolder::listing(url_);
  if (!listed) return;
  const std::string_view suffix = tavlo_files::kSavingSuffix;
  for (const auto& [name, file] : *listed) {
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    // Only beside the file it was to replace: a name of this form alone may be the person's own file.
    const std::string target = name.substr(0, name.size() - suffix.size());
    if (listed->count(target) != 0) tavlo_files::removeStaleTemporary(pathOf(target).c_str());
  }
}

void HostFolderProject::leaveAlone(const std::string& name) {
  known_.erase(name);
  held_.erase(name);
  leftAlone_.insert(name);
}

FileMap HostFolderProject::files() const {
  FileMap files;
  for (const auto& [name, known] : known_) files[name] = known.data;
  return files;
}

const Bytes* HostFolderProject::knownData(const std::string& name) const {
  const auto it = known_.find(name);
  return it == known_.end() ? nullptr : &it->second.data;
}

std::optional<Bytes> HostFolderProject::archive() const { return HostProjectFolder::archive(files()); }

void HostFolderProject::remember(const std::string& name, Bytes bytes) {
  const auto described = tavlo_files::describePath(pathOf(name));
  Known entry;
  entry.size = described ? described->size : static_cast<std::int64_t>(bytes.size());
  entry.modified = described ? described->modified : tavlo_files::fileTimeNow();
  entry.data = std::move(bytes);
  known_[name] = std::move(entry);
}

bool HostFolderProject::write(const FileMap& files) {
  bool ok = true;
  int failure = 0;  // the errno of the first write that failed, which the caller tells
  std::vector<const Bytes*> written;
  for (const auto& [name, bytes] : files) {
    // A file the editor was never given is not the editor's to overwrite.
    if (!HostProjectFolder::isContent(name) || held_.count(name) != 0 || leftAlone_.count(name) != 0) continue;
    const auto known = known_.find(name);
    if (known != known_.end() && known->second.data == bytes) continue;
    if (!tavlo_files::replaceFileAtomically(pathOf(name).c_str(), bytes)) {
      if (ok) failure = errno;
      ok = false;
      continue;
    }
    remember(name, bytes);
    written.push_back(&bytes);
  }

  std::vector<std::string> gone;
  for (const auto& knownFile : known_) {
    const std::string& name = knownFile.first;
    const auto& known = knownFile.second;
    if (files.count(name) != 0 || held_.count(name) != 0) continue;
    const std::string path = pathOf(name);
    const auto now = tavlo_files::readWholeFile(path);
    // Another program changed it since: its version is the person's to keep.
    if (now && *now != known.data) continue;
    const bool movedElsewhere =
        std::any_of(written.begin(), written.end(), [&](const Bytes* bytes) { return *bytes == known.data; });
    if (movedElsewhere) {
      ::unlink(path.c_str());
    } else if (trash) {
      trash(path);
    }
    if (tavlo_files::pathExists(path)) {
      ok = false;
    } else {
      gone.push_back(name);
    }
  }
  for (const std::string& name : gone) known_.erase(name);
  if (failure != 0) errno = failure;
  return ok;
}

HostFolderProject::Changes HostFolderProject::scan() {
  Changes changes;
  const auto listed = HostProjectFolder::listing(url_);
  if (!listed) return changes;
  for (const auto& [name, file] : *listed) {
    if (leftAlone_.count(name) != 0) continue;
    const auto known = known_.find(name);
    const bool isHeld = held_.count(name) != 0;
    if (!isHeld && known != known_.end() && known->second.modified == file.modified && known->second.size == file.size) {
      continue;
    }
    auto bytes = tavlo_files::readWholeFile(pathOf(name));
    if (!bytes) continue;
    if (isHeld) {
      held_[name] = std::move(*bytes);
      continue;
    }
    if (known != known_.end() && known->second.data == *bytes) {
      known->second.modified = file.modified;
      continue;
    }
    changes[name] = std::move(*bytes);
  }
  for (const auto& [name, known] : known_) {
    if (listed->count(name) != 0) continue;
    if (held_.count(name) != 0) {
      held_[name] = std::nullopt;
    } else {
      changes[name] = std::nullopt;
    }
  }
  for (auto& [name, version] : held_) {
    if (listed->count(name) == 0 && known_.count(name) == 0) version = std::nullopt;
  }
  return changes;
}

void HostFolderProject::hold(const std::string& name, Version version) { held_[name] = std::move(version); }

void HostFolderProject::accept(const std::string& name, const Version& version) {
  held_.erase(name);
  if (version) {
    remember(name, *version);
  } else {
    known_.erase(name);
  }
}

void HostFolderProject::keepMine(const std::string& name) {
  const auto held = held_.find(name);
  if (held == held_.end()) return;
  const Version outside = std::move(held->second);
  held_.erase(held);
  if (outside) {
    trashCopy(dataHome_, kOtherVersionPrefix, name, *outside, trash);
    remember(name, *outside);
  } else {
    known_.erase(name);
  }
}

}  // namespace tavlo_host
