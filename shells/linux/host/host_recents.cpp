// The list's operations. A bookmark here is the path's bytes: making one
// needs something at the path, and resolving one gives the path back.
#include "shells/linux/host/host_recents.h"

#include <algorithm>

#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/place_paths.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_host {
namespace {

// Sixty entries fit in a few kilobytes; a larger file is no list of ours.
constexpr std::uint64_t kRecentsMaxBytes = 16 * 1024 * 1024;

// An empty answer is how entryFor(), and through it record() and adopt(), turn down a path with
// nothing at it.
std::optional<std::vector<std::uint8_t>> bookmarkOf(const std::string& path) {
  if (!tavlo_files::pathExists(path)) return std::nullopt;
  return std::vector<std::uint8_t>(path.begin(), path.end());
}

std::string pathOf(const std::vector<std::uint8_t>& bookmark) { return std::string(bookmark.begin(), bookmark.end()); }

}  // namespace

// The extension is tested before the disk is asked, so a folder named "Game.tavlo" is shown as
// "Game" too.
std::string recentName(const std::string& path) {
  const std::string name = tavlo_files::lastComponentOf(path);
  if (pathExtension(name) == "tavlo") return std::string(withoutExtension(name));
  if (HostProjectFolder::isDirectory(path)) return name;
  return std::string(withoutExtension(name));
}

HostRecents::HostRecents(std::string file, const std::string& documents, Hints hints)
    : file_(std::move(file)), documents_(standardizedPath(documents)), hints_(std::move(hints)) {
  // Reads through the member, because the parameter `file` has been moved from by now.
  const auto bytes = tavlo_files::readWholeFile(file_, kRecentsMaxBytes);
  if (!bytes) return;
  if (auto entries = parseRecents(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))) {
    entries_ = std::move(*entries);
  }
}

// Entries are matched by this path throughout the class. The relative path wins over the stored
// one: with Documents at "/new/Docs" and "a/x.tavlo" the answer is "/new/Docs/a/x.tavlo", even if
// entry.path still names an older folder.
std::string HostRecents::currentPath(const RecentEntry& entry) const {
  if (entry.documentsRelativePath) return standardizedPath(documents_ + "/" + *entry.documentsRelativePath);
  return standardizedPath(entry.path);
}

std::vector<HostRecents::Recent> HostRecents::recents() const {
  std::vector<Recent> out;
  out.reserve(entries_.size());
  for (const RecentEntry& entry : entries_) {
    out.push_back({currentPath(entry), entry.name, entry.lastOpened, entry.locationHint});
  }
  return out;
}

bool HostRecents::contains(const std::string& url) const {
  const std::string path = standardizedPath(url);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const RecentEntry& entry) { return currentPath(entry) == path; });
}

// Expects a standardized path, since the path is stored as given and compared as text with
// documents_.
std::optional<RecentEntry> HostRecents::entryFor(const std::string& path, HostDate lastOpened) const {
  auto bookmark = bookmarkOf(path);
  if (!bookmark) return std::nullopt;
  RecentEntry entry;
  entry.bookmark = std::move(*bookmark);
  entry.name = recentName(path);
  entry.lastOpened = lastOpened;
  entry.locationHint = locationHint(path, hints_());
  entry.path = path;
  entry.documentsRelativePath = documentsRelative(path);
  return entry;
}

std::optional<std::string> HostRecents::documentsRelative(const std::string& path) const {
  // The closing slash keeps neighbours out: for "/d/Docs", "/d/DocsOld/x" is not inside, while
  // "/d/Docs/a/x" gives "a/x". The root already ends in a slash and gets no second one. The
  // Documents folder itself has no relative path.
  const std::string inDocuments = documents_ == "/" ? "/" : documents_ + "/";
  if (path.size() <= inDocuments.size() || !beginsWith(path, inDocuments)) return std::nullopt;
  return path.substr(inDocuments.size());
}

void HostRecents::record(const std::string& url) {
  const std::string path = standardizedPath(url);
  auto entry = entryFor(path, hostDateNow());
  // Leaving before the erase keeps an existing entry listed when its project is gone from the
  // disk.
  if (!entry) return;
  std::erase_if(entries_, [&](const RecentEntry& listed) { return currentPath(listed) == path; });
  entries_.insert(entries_.begin(), std::move(*entry));
  // The last entry drops out: a new project on a full list makes 61, cut back to 60. Recording a
  // listed one again loses nothing, as its old entry went first.
  if (entries_.size() > limit) entries_.resize(limit);
  save();
}

bool HostRecents::adopt(const std::string& url, HostDate lastOpened) {
  const std::string path = standardizedPath(url);
  // Unlike record(), a full list refuses the newcomer, so adopted projects never push out the
  // person's own.
  if (contains(path) || entries_.size() >= limit) return false;
  auto entry = entryFor(path, lastOpened);
  if (!entry) return false;
  entries_.push_back(std::move(*entry));
  save();
  return true;
}

// The path is compared as given, so it must be in the standardized form recents() hands out.
void HostRecents::forget(const std::string& path) {
  if (std::erase_if(entries_, [&](const RecentEntry& entry) { return currentPath(entry) == path; }) != 0) save();
}

void HostRecents::relocate(const std::string& old, const std::string& to) {
  const std::string path = standardizedPath(to);
  const auto isOld = [&](const RecentEntry& entry) { return currentPath(entry) == old; };
  // With no entry to replace, the project is recorded as newly opened. If nothing is at the new
  // path either, record() changes nothing.
  if (std::none_of(entries_.begin(), entries_.end(), isOld)) return record(path);
  auto replacement = entryFor(path, hostDateNow());
  if (!replacement) return record(path);
  // Another entry for the new path would become a duplicate. When both paths are equal, this erase
  // would remove the very entry to be replaced.
  if (path != old) {
    std::erase_if(entries_, [&](const RecentEntry& entry) { return currentPath(entry) == path; });
  }
  // Searched only now, because the erase shifts entries and would invalidate an earlier iterator.
  const auto found = std::find_if(entries_.begin(), entries_.end(), isOld);
  if (found == entries_.end()) return record(path);
  *found = std::move(*replacement);
  save();
}

HostRecents::Place HostRecents::resolve(const std::string& path) {
  const auto found =
      std::find_if(entries_.begin(), entries_.end(), [&](const RecentEntry& entry) { return currentPath(entry) == path; });
  if (found == entries_.end()) return {};
  RecentEntry& entry = *found;
  const std::string current = currentPath(entry);
  // An entry kept inside the Documents folder is found where that folder is
  // now; its bookmark still names where it was.
  const std::string candidate =
      entry.bookmark.empty() || entry.documentsRelativePath ? current : standardizedPath(pathOf(entry.bookmark));
  // Happens when the Documents folder moved: a bookmark "/old/Docs/x" differs from the candidate
  // "/new/Docs/x" and is rewritten below.
  const bool stale = !entry.bookmark.empty() && pathOf(entry.bookmark) != candidate;
  // Asked before the existence test and the repairs, so the entry of a folder still downloading is
  // left unchanged.
  if (HostProjectFolder::isDirectory(candidate) && !HostProjectFolder::download(candidate).empty()) {
    return {Place::Kind::Downloading, candidate};
  }
  if (!tavlo_files::pathExists(candidate)) return {};
  const bool moved = resolvedPath(candidate) != resolvedPath(current);
  if (stale || moved) {
    if (auto bookmark = bookmarkOf(candidate)) {
      entry.bookmark = std::move(*bookmark);
      // A bookmark that is merely stale leaves the path fields alone. After a move the relative
      // path is worked out again, as the project may have entered or left Documents.
      if (moved) {
        entry.path = candidate;
        entry.documentsRelativePath = documentsRelative(candidate);
      }
      save();
    }
  }
  return {Place::Kind::Here, candidate};
}

void HostRecents::stopAccessing(const std::string&) {}

void HostRecents::save() const {
  const std::string json = recentsJson(entries_);
  // The folder may not exist before the first save. Neither result is looked at: after a failed
  // write the list in memory is ahead of the file until a later change writes it whole.
  tavlo_files::makeFolders(tavlo_files::parentOf(file_));
  tavlo_files::replaceFileAtomically(file_.c_str(), {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
}

}  // namespace tavlo_host
