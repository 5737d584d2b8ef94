// Writing, scanning and settling conflicts of an open folder project.
#include "shells/linux/host/folder_project.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editor/base/sha256.h"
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
  // Works on the text alone: symbolic links are not resolved, and ".." just drops the component
  // before it. "/a/./b//../c/" gives "/a/c", and ".." at the root stays at the root.
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    // With a null buffer glibc allocates the result itself, hence the free below.
    char* cwd = ::getcwd(nullptr, 0);
    absolute = std::string(cwd ? cwd : "") + "/" + path;
    std::free(cwd);
  }
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= absolute.size()) {
    // Without a further slash the part runs to the end, and `at` then becomes size + 1, which ends
    // the loop.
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

std::string sha256Of(const Bytes& bytes) { return tvu::sha256Hex(bytes.data(), bytes.size()); }

bool sameSize(const Bytes& bytes, std::int64_t size) {
  // The sign is tested first, because a negative size, such as the -1 that remember records, would
  // turn into a huge number in the cast.
  return size >= 0 && static_cast<std::uint64_t>(size) == bytes.size();
}

}  // namespace

std::unique_ptr<HostFolderProject> HostFolderProject::open(const std::string& folder, const std::string& dataHome) {
  std::unique_ptr<HostFolderProject> project(new HostFolderProject(standardized(folder), dataHome));
  if (!HostProjectFolder::isProject(project->url_)) return nullptr;
  // Done before the listing below is taken, so that what it removes is not listed as project
  // files.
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
    // `total` never passes the limit, so the subtraction cannot wrap, while total + size might.
    // With a limit of 100 and 90 taken, a file of 11 is left alone and a later one of 10 still
    // fits.
    if (!canHandOver(name) || count == tvu::kMaxProjectFiles || size > tvu::kMaxProjectBytes - total) {
      project->leftAlone_.insert(name);
      continue;
    }
    auto bytes = tavlo_files::readWholeFile(project->pathOf(name));
    // The file may have grown since it was listed, so the bytes really read are measured again. An
    // unreadable file is not marked as left alone, so a later scan can still report it.
    if (!bytes || bytes->size() > tvu::kMaxProjectBytes - total) {
      if (bytes) project->leftAlone_.insert(name);
      continue;
    }
    ++count;
    total += bytes->size();
    // Date and size come from the listing, taken before the read, so a change made in between
    // differs from them and the next scan reads the file again.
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
  // Without this, write would take a known file missing from its map for one that left the project
  // and dispose of it.
  known_.erase(name);
  held_.erase(name);
  leftAlone_.insert(name);
}

FileMap HostFolderProject::files() const {
  FileMap files;
  for (const auto& [name, known] : known_) files[name] = known.data;
  return files;
}

// The pointer leads into known_, so it holds only until that entry is replaced or erased.
const Bytes* HostFolderProject::knownData(const std::string& name) const {
  const auto it = known_.find(name);
  return it == known_.end() ? nullptr : &it->second.data;
}

std::string HostFolderProject::knownDigest() const {
  tvu::Sha256 context;
  for (const auto& [name, known] : known_) {
    const std::uint64_t size = known.data.size();
    // The name goes in with its closing zero and the size goes before the bytes, so that no two
    // different sets of files run together into the same input: "ab" holding "c" differs from "a"
    // holding "bc". The map's name order keeps the result repeatable.
    context.add(name.c_str(), name.size() + 1);
    context.add(&size, sizeof size);
    context.add(known.data.data(), size);
  }
  return tvu::finishHex(context);
}

std::optional<Bytes> HostFolderProject::archive() const { return HostProjectFolder::archive(files()); }

// Records these bytes as the agreed state. The date and size stored with them decide whether the
// next scan skips the file, so they are taken only from a moment when the file matched the bytes,
// by digest after a scan or else by size.
void HostFolderProject::remember(const std::string& name, Bytes bytes) {
  Known entry;
  const auto seen = seen_.find(name);
  const bool seenOther =
      seen != seen_.end() && !(sameSize(bytes, seen->second.size) && seen->second.sha256 == sha256Of(bytes));
  if (seen != seen_.end() && !seenOther) {
    entry.modified = seen->second.modified;
    entry.size = seen->second.size;
  } else if (const auto described = tavlo_files::describePath(pathOf(name));
             !seenOther && described && sameSize(bytes, described->size)) {
    entry.modified = described->modified;
    entry.size = described->size;
  } else {
    // The folder held other bytes when last read, or holds other bytes by now:
    // a date no file has makes the next scan read them.
    entry.modified = tavlo_files::kDistantPast;
    entry.size = -1;
  }
  if (seen != seen_.end()) seen_.erase(seen);
  entry.data = std::move(bytes);
  known_[name] = std::move(entry);
}

// Works in two passes: first the files to write, then the known files that left the map. This
// order puts a renamed file's bytes under the new name before the old one is removed.
bool HostFolderProject::write(const FileMap& files, std::vector<std::string>* held) {
  bool ok = true;
  int failure = 0;  // the errno of the first write that failed, which the caller tells
  std::vector<const Bytes*> written;
  for (const auto& [name, bytes] : files) {
    // A file the editor was never given is not the editor's to overwrite.
    if (!HostProjectFolder::isContent(name) || leftAlone_.count(name) != 0) continue;
    // The person already chose the editor's version here, so the Trash is tried again. Once
    // keepMine succeeds, the outside bytes are the known ones and the code below replaces them
    // like any other agreed state.
    if (const auto refused = trashRefused_.find(name); refused != trashRefused_.end()) {
      const auto outside = held_.find(name);
      if (outside == held_.end() || outside->second != refused->second) {
        // Changed outside again since the answer: the person is asked anew.
        trashRefused_.erase(refused);
        if (held != nullptr && outside != held_.end()) held->push_back(name);
        continue;
      }
      if (!keepMine(name)) {
        if (ok) failure = ECANCELED;
        ok = false;
        continue;
      }
    }
    if (held_.count(name) != 0) continue;
    const auto known = known_.find(name);
    if (known != known_.end() && known->second.data == bytes) continue;
    const std::string path = pathOf(name);
    // Only what the editor last agreed on with the folder is the editor's to
    // replace: bytes another program wrote since, whole or still coming, or a
    // deletion, wait for the person.
    std::optional<Bytes> onDisk = tavlo_files::readWholeFile(path);
    // An empty read alone could mean deleted or unreadable; the existence check tells the two
    // apart.
    const bool there = onDisk.has_value() || tavlo_files::pathExists(path);
    // A known file agrees when the disk holds exactly the known bytes, an unknown one when nothing
    // is there.
    const bool agreed = known != known_.end() ? onDisk && *onDisk == known->second.data : !there;
    // What an earlier scan read is outdated by the read just done, so remember must describe the
    // file afresh.
    seen_.erase(name);
    // Another program already wrote the very same bytes, so there is no conflict and nothing to
    // write, only a state to record.
    if (!agreed && onDisk && *onDisk == bytes) {
      remember(name, bytes);
      written.push_back(&bytes);
      continue;
    }
    if (!agreed) {
      if (!onDisk && there) {
        ok = false;  // there but unreadable: nothing says whose it is
        continue;
      }
      // Empty here means that the file was deleted outside.
      held_[name] = std::move(onDisk);
      if (held != nullptr) held->push_back(name);
      continue;
    }
    if (!tavlo_files::replaceFileAtomically(path.c_str(), bytes)) {
      if (ok) failure = errno;
      ok = false;
      continue;
    }
    remember(name, bytes);
    written.push_back(&bytes);
  }

  // Names are gathered first, because erasing from known_ inside the loop would invalidate its
  // iterator.
  std::vector<std::string> gone;
  for (const auto& knownFile : known_) {
    const std::string& name = knownFile.first;
    const auto& known = knownFile.second;
    if (files.count(name) != 0 || held_.count(name) != 0) continue;
    const std::string path = pathOf(name);
    const auto now = tavlo_files::readWholeFile(path);
    // Another program changed it since: its version is the person's to keep.
    if (now && *now != known.data) continue;
    // Bytes this call stored under another name mean a rename: with a.png now saved as b.png, the
    // old file is simply unlinked, since a copy in the Trash would add nothing.
    const bool movedElsewhere =
        std::any_of(written.begin(), written.end(), [&](const Bytes* bytes) { return *bytes == known.data; });
    if (movedElsewhere) {
      ::unlink(path.c_str());
    } else if (trash) {
      trash(path);
    }
    // Success is judged by whether the file is gone, whichever way it was disposed of.
    if (tavlo_files::pathExists(path)) {
      ok = false;
    } else {
      gone.push_back(name);
    }
  }
  for (const std::string& name : gone) known_.erase(name);
  // Calls made since the failure may have changed errno, so it is set again last.
  if (failure != 0) errno = failure;
  return ok;
}

HostFolderProject::Changes HostFolderProject::scan() {
  Changes changes;
  const auto listed = HostProjectFolder::listing(url_);
  // A folder that cannot be listed reports no changes; otherwise each known file would look
  // deleted.
  if (!listed) return changes;
  for (const auto& [name, file] : *listed) {
    if (leftAlone_.count(name) != 0) continue;
    const auto known = known_.find(name);
    const bool isHeld = held_.count(name) != 0;
    // Equal date and size spare the read. A held file is read regardless, as its known date says
    // nothing about the outside version being held.
    if (!isHeld && known != known_.end() && known->second.modified == file.modified && known->second.size == file.size) {
      continue;
    }
    auto bytes = tavlo_files::readWholeFile(pathOf(name));
    if (!bytes) continue;
    // Read while a writer was still at it: its next change brings another scan.
    const auto after = tavlo_files::describePath(pathOf(name));
    if (!after || after->modified != file.modified || after->size != file.size || !sameSize(*bytes, file.size)) {
      continue;
    }
    // Kept for remember: when these bytes are accepted later, it finds the date they were read at
    // by comparing digests.
    seen_[name] = Seen{file.modified, file.size, sha256Of(*bytes)};
    if (isHeld) {
      held_[name] = std::move(*bytes);
      continue;
    }
    if (known != known_.end() && known->second.data == *bytes) {
      known->second.modified = file.modified;
      known->second.size = file.size;
      seen_.erase(name);
      continue;
    }
    // known_ is left as it was, so the same change is reported by each scan until accept or hold
    // settles it.
    changes[name] = std::move(*bytes);
  }
  // Only absence from the listing counts as a deletion; a listed file that could not be read was
  // merely passed over above.
  for (const auto& [name, known] : known_) {
    if (listed->count(name) != 0) continue;
    if (held_.count(name) != 0) {
      held_[name] = std::nullopt;
    } else {
      changes[name] = std::nullopt;
    }
  }
  // The loop above sees only known files. This one covers held files that were never known, such
  // as one created on both sides and then deleted outside.
  for (auto& [name, version] : held_) {
    if (listed->count(name) == 0 && known_.count(name) == 0) version = std::nullopt;
  }
  return changes;
}

// A refusal noted in trashRefused_ stays; write compares it with the version held now and drops it
// when they differ.
void HostFolderProject::hold(const std::string& name, Version version) { held_[name] = std::move(version); }

void HostFolderProject::accept(const std::string& name, const Version& version) {
  held_.erase(name);
  trashRefused_.erase(name);
  if (version) {
    remember(name, *version);
  } else {
    // With the name forgotten and nothing on disk, a later write that still has the file counts as
    // agreed and creates it again.
    known_.erase(name);
  }
}

bool HostFolderProject::keepMine(const std::string& name) {
  const auto held = held_.find(name);
  if (held == held_.end()) return true;
  // The copy goes to the Trash before any state changes, so a refusal leaves the file held. A
  // version deleted outside has no bytes to keep and skips this.
  if (held->second && !trashCopy(dataHome_, kOtherVersionPrefix, name, *held->second, trash,
                                 WhenRefused::removeStaged)) {
    std::fprintf(stderr, "tavlo: the other version of %s could not be put in the Trash; nothing was written over it\n",
                 pathOf(name).c_str());
    // The bytes themselves are noted, so that write can tell whether the outside version has
    // changed since the refusal.
    trashRefused_[name] = *held->second;
    return false;
  }
  // Moved out first, because erasing the entry destroys the version it holds.
  const Version outside = std::move(held->second);
  held_.erase(held);
  trashRefused_.erase(name);
  if (outside) {
    remember(name, *outside);
  } else {
    known_.erase(name);
  }
  return true;
}

std::vector<std::string> HostFolderProject::refusedByTrash() const {
  std::vector<std::string> names;
  for (const auto& entry : trashRefused_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> HostFolderProject::unanswered() const {
  std::vector<std::string> names;
  for (const auto& entry : held_) {
    // A refused file is still held but already has its answer, so it is not asked about here.
    if (!trashRefused_.contains(entry.first)) names.push_back(entry.first);
  }
  return names;
}

}  // namespace tavlo_host
