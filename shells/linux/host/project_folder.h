// What makes a folder a Tavlo project and the stateless operations on one:
// recognising it, listing and reading its files, reading and packing project
// archives, writing a file map as a new project folder that appears complete
// or not at all, packing a folder back, and choosing a free name beside other
// entries. Failures with a reason are `Failure` values, never exceptions.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_time.h"

namespace tavlo_host {

using Bytes = std::vector<std::uint8_t>;
// File name to bytes: the unit of every conversion.
using FileMap = std::map<std::string, Bytes>;

namespace HostProjectFolder {

inline constexpr std::string_view settingsName = "settings.tavloproj";

struct Failure {
  enum class Kind : std::uint8_t {
    Refused,      // `detail` is the refusal text
    Exists,       // `detail` is the path that is taken
    Write,        // `detail` is the path that could not be written
    NotAProject,  // no detail
  };
  Kind kind = Kind::NotAProject;
  std::string detail;
  int error = 0;  // for Write, the errno of the write that failed; 0 when none is known

  // The text a person or a log reads: the refusal itself, "“NAME” is there
  // already", "“NAME” couldn't be written" with why when known ("…: the disk
  // is full") or "not a Tavlo project".
  std::string description() const;
};

// A listed file: its modification time and size.
struct Listed {
  tavlo_files::FileTime modified;
  std::int64_t size = 0;
};
using Listing = std::map<std::string, Listed>;

// An entry of an archive that reading it left out, and why (a name that would
// lead outside the project, an entry too large or damaged to read…).
struct DroppedEntry {
  std::string name;
  std::string why;
};

// The files of an archive that a folder can hold, the entry names it cannot
// (side files beginning with "." and files in sub-folders), in the core's
// order, and the entries reading the archive left out, in its order.
struct ArchiveContent {
  FileMap files;
  std::vector<std::string> left;
  std::vector<DroppedEntry> dropped;
};

// Whether a folder is at the path.
bool isDirectory(const std::string& path);
// A folder holding "settings.tavloproj", or its cloud placeholder.
bool isProject(const std::string& path);
// "." + name + ".icloud": how a cloud drive shows a file not yet downloaded.
std::string placeholder(std::string_view name);
// Not empty, not beginning with ".", no "/".
bool isContent(std::string_view name);

// The regular files at the folder's top whose names are content names; none
// when the folder cannot be read.
std::optional<Listing> listing(const std::string& folder);
// The sorted content names that are still cloud placeholders.
std::vector<std::string> notDownloaded(const std::string& folder);
// Asks the cloud drive for them; there is none on Linux, so this only answers
// the same names.
std::vector<std::string> download(const std::string& folder);
// The newest modification time of the listing; the distant past when none.
tavlo_files::FileTime modified(const std::string& folder);

// The project's files; none unless it is a project whose settings file can be read.
std::optional<FileMap> content(const std::string& folder);
// The files of a project archive; none when the bytes are no archive or hold
// no "settings.tavloproj".
std::optional<ArchiveContent> contentOfArchive(const Bytes& archive);
// A project archive of the files; none when it cannot be made.
std::optional<Bytes> archive(const FileMap& files);
// A game package of the files; none when it cannot be made.
std::optional<Bytes> package(const FileMap& files);

// The refusal of the first name that cannot be a file's name in a folder, or
// that differs from an earlier one only in case or in how its letters are
// composed (NFC); empty when all pass.
std::string refusal(const std::vector<std::string>& names);

// Writes the files as a new project folder at `destination`, through a
// staging folder ".NAME.unpacking" beside it that is moved into place whole.
std::optional<Failure> write(const FileMap& files, const std::string& destination);

struct Unpacked {
  std::vector<std::string> left;  // the archive's entries the folder does not hold
  std::vector<DroppedEntry> dropped;  // those reading the archive left out
  std::optional<Failure> failure;
};
Unpacked unpack(const Bytes& archive, const std::string& destination);

struct Packaged {
  Bytes package;  // the bytes written
  std::optional<Failure> failure;
};
// Packs the project folder into a game package written atomically at `destination`.
Packaged packageFolder(const std::string& folder, const std::string& destination);

// A path inside `folder` whose name no entry there takes, compared without
// regard to case or composition: fileName(stem) + ext, else the same with " 2", " 3"… before ext.
std::string freeSibling(const std::string& folder, std::string_view stem, std::string_view ext);

}  // namespace HostProjectFolder
}  // namespace tavlo_host
