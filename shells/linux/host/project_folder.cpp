// Recognising, listing and reading project folders, the refusal of names a
// folder cannot hold, and free names beside other entries.
#include "shells/linux/host/project_folder.h"

#include <algorithm>
#include <set>

#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/whole_file.h"
#include "platform/files/write_failure.h"
#include "shells/linux/host/file_names.h"
#include "shells/linux/host/unicode_names.h"

namespace tavlo_host::HostProjectFolder {
namespace {

// A file name of this many UTF-8 bytes or more cannot be made on the file systems we write to.
constexpr std::size_t kNameBytesLimit = 256;
constexpr std::string_view kPlaceholderSuffix = ".icloud";
constexpr const char* kOpenQuote = "\u201C";
constexpr const char* kCloseQuote = "\u201D";

// Adds a slash just when one is missing, so "/games" and "/games/" both give "/games/NAME".
std::string inside(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path += name;
}

}  // namespace

std::string Failure::description() const {
  // Called for Exists and Write alone, whose detail is a path to be cut to its last component; for
  // Refused the detail is already a finished sentence.
  const auto lastComponent = [&] { return tavlo_files::lastComponentOf(detail); };
  switch (kind) {
    case Kind::Refused:
      return detail;
    case Kind::Exists:
      return kOpenQuote + lastComponent() + kCloseQuote + " is there already";
    case Kind::Write: {
      const std::string why = tavlo_files::writeFailureReason(error);
      return kOpenQuote + lastComponent() + kCloseQuote + " couldn't be written" + (why.empty() ? "" : ": " + why);
    }
    case Kind::NotAProject:
      break;
  }
  return "not a Tavlo project";
}

bool isDirectory(const std::string& path) { return tavlo_files::isFolder(path); }

bool isProject(const std::string& path) {
  return isDirectory(path) && (tavlo_files::pathExists(inside(path, settingsName)) ||
                               tavlo_files::pathExists(inside(path, placeholder(settingsName))));
}

std::string placeholder(std::string_view name) { return "." + std::string(name) + std::string(kPlaceholderSuffix); }

bool isContent(std::string_view name) {
  return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

std::optional<Listing> listing(const std::string& folder) {
  const auto entries = tavlo_files::listFolder(folder);
  if (!entries) return std::nullopt;
  Listing listed;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    // Placeholders begin with "." and so fail isContent, which keeps this listing apart from what
    // notDownloaded answers. Sub-folders and other entries that are not regular files are passed
    // over too.
    if (!isContent(entry.name) || !entry.regular) continue;
    listed[entry.name] = Listed{entry.modified, entry.size};
  }
  return listed;
}

// Works back from placeholder names to the names they stand for. An unreadable folder gives an
// empty list here, so callers can't tell it from a folder with nothing pending, unlike with
// listing.
std::vector<std::string> notDownloaded(const std::string& folder) {
  const auto entries = tavlo_files::listFolder(folder);
  if (!entries) return {};
  std::set<std::string> names;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    const std::string& n = entry.name;
    // The length test comes first because ".icloud" alone, 7 bytes, both begins with "." and ends
    // with the suffix; the subtraction below would then wrap round and yield "icloud" as a name.
    if (n.size() <= 1 + kPlaceholderSuffix.size() || n.front() != '.' || !n.ends_with(kPlaceholderSuffix)) continue;
    // For ".a.icloud", 9 bytes, this takes 9 - 1 - 7 = 1 byte from position 1, giving "a".
    std::string inner = n.substr(1, n.size() - 1 - kPlaceholderSuffix.size());
    if (isContent(inner)) names.insert(std::move(inner));
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> download(const std::string& folder) { return notDownloaded(folder); }

tavlo_files::FileTime modified(const std::string& folder) {
  tavlo_files::FileTime newest = tavlo_files::kDistantPast;
  bool any = false;
  if (const auto listed = listing(folder)) {
    for (const auto& [name, file] : *listed) {
      // The first file's time is taken as it is rather than compared with the starting value, so
      // even a time before the distant past would be answered.
      newest = any ? std::max(newest, file.modified) : file.modified;
      any = true;
    }
  }
  return newest;
}

std::optional<FileMap> content(const std::string& folder) {
  if (!isProject(folder)) return std::nullopt;
  const auto listed = listing(folder);
  if (!listed) return std::nullopt;
  FileMap files;
  for (const auto& [name, file] : *listed) {
    if (auto bytes = tavlo_files::readWholeFile(inside(folder, name))) files[name] = std::move(*bytes);
  }
  // Needed although isProject passed: that also accepts a folder with just the settings file's
  // placeholder, and a file that can't be read is left out of the map above. The settings must be
  // among the bytes actually read.
  if (files.count(std::string(settingsName)) == 0) return std::nullopt;
  return files;
}

// Names are checked in the order given, and the first bad one ends the check, so the later of two
// clashing names is the one reported.
std::string refusal(const std::vector<std::string>& names) {
  std::set<std::string> seen;
  std::set<std::string> caseSeen;
  for (const std::string& name : names) {
    // A NUL would end the name early wherever it is passed as a C string, and "/" would make it a
    // path. The length counts bytes, not letters: 255 pass, 256 do not.
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos ||
        name.find('/') != std::string::npos || name.size() >= kNameBytesLimit) {
      return kOpenQuote + name + kCloseQuote + " can't be a file's name in a folder";
    }
    // The folded form ignores both case and composition, so this one set finds every clash;
    // caseSeen serves just to word the message. "Map.png" then "map.png" meet in both sets and are
    // told apart by case. An "é" as one code point, then as "e" with a combining accent, meets
    // here but not in caseSeen, so composition is named.
    if (!seen.insert(lowerName(normalizedName(name))).second) {
      // Which rule joined the two: case alone, or how the letters are composed.
      const bool byCase = !caseSeen.insert(lowerName(name)).second;
      return std::string("two files are named ") + kOpenQuote + name + kCloseQuote +
             (byCase ? " but for their case" : " but for how their letters are composed");
    }
    caseSeen.insert(lowerName(name));
  }
  return {};
}

// Nothing is created or reserved: the answer is free as of the listing, and another entry may take
// it before the caller writes. If the folder can't be listed, no name counts as taken and the
// first candidate is returned.
std::string freeSibling(const std::string& folder, std::string_view stem, std::string_view ext) {
  const std::string base = fileName(stem);
  std::set<std::string> taken;
  if (const auto entries = tavlo_files::listFolder(folder)) {
    for (const tavlo_files::FolderEntry& entry : *entries) {
      // Every listed entry counts, folders and names beginning with "." included, since any of
      // them would block the path.
      taken.insert(lowerName(normalizedName(entry.name)));
    }
  }
  std::string candidate = base + std::string(ext);
  // Counting starts at 2, the unnumbered name being the first: with "Game.zip" and "game 2.zip"
  // present, "Game" and ".zip" give "Game 3.zip". The set is finite, so a free number is reached.
  for (int n = 2; taken.count(lowerName(normalizedName(candidate))) != 0; ++n) {
    candidate = base + " " + std::to_string(n) + std::string(ext);
  }
  return inside(folder, candidate);
}

}  // namespace tavlo_host::HostProjectFolder
