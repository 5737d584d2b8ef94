// Replacing a whole file so that a reader, a crash or a power cut sees either its
// old content or its complete new one: the bytes go to "PATH.saving" beside the
// target, are flushed to the disk and moved over the target, and the folder is
// flushed so the move itself lasts. The one helper every whole-file writer uses.
// A target that is a symbolic link is the file the link names: that file is
// replaced, in its own folder, and the link stays. A target the person may not
// write is refused, although the rename itself would only need the folder.
// The writer holds a lock on its temporary file until the rename, so a
// temporary file that nobody holds is what a killed write left behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavlo_files {

// The temporary file's name is the target's followed by this; hosts and folder
// watchers look for it, so it is part of the contract.
inline constexpr std::string_view kSavingSuffix = ".saving";

// A fault forced into one write, so tests reach the failure paths. Nothing else
// passes anything but None.
enum class WriteFault : std::uint8_t {
  None = 0,
  HalfWritten = 1,   // only half of the bytes are written, then the write fails
  BeforeRename = 2,  // the write fails after the close, before the rename
  FlushFails = 3,    // every byte is written, then flushing them to the disk fails
};

// True when `path` now holds exactly `bytes`. On false the target is as it was,
// no temporary file is left behind and errno says what failed: EACCES for a
// target whose permission bits keep the person from writing it, EBUSY while
// another writer holds its temporary file. An existing target keeps its
// permission bits; a new one gets 0644 (less the umask). A link planted at the
// temporary name is never followed.
bool replaceFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                           WriteFault fault = WriteFault::None);

// Removes the temporary file beside the file `path` names (links followed)
// when no writer holds it: what a write killed halfway left behind. True when
// one was removed; a temporary file that is not a plain file stays.
bool removeStaleTemporary(const char* path);

// The file a path names once every symbolic link on its last component is
// followed (relative links from the folder that holds them); the path itself
// when it is no link or its link cannot be read. Empty, with errno ELOOP, for
// a chain of links too long to be anything but a loop.
std::string linkTarget(const std::string& path);

// Flushes a folder's entries to the disk, so that files made, moved or removed
// in it last through a power cut. False when it could not be.
bool flushFolder(const std::string& folder);

// The same replace for a file written in pieces, too large to hold whole (a
// headless run's sound and frame lines): the pieces go to "PATH.saving", and
// commit puts the finished file in the target's place. Dropped before commit,
// the temporary file goes and the target stays as it was. A target that is a
// device or a pipe (/dev/null) is written in place instead: it has no content
// to keep and must not be replaced by a plain file.
class ReplacingFile {
 public:
  explicit ReplacingFile(const char* path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the temporary file could not be made; every call then fails.
  bool isOpen() const { return fd_ >= 0; }
  // Why it could not be made: an errno (EACCES for a target nobody may write).
  int openError() const { return error_; }
  // Why a write into it failed (ENOSPC for a full disk): its errno; 0 while none has.
  int writeError() const { return writeError_; }
  // Appends the bytes; false (and the file spoiled) when they could not be written.
  bool write(std::span<const std::uint8_t> bytes);
  // Writes over bytes already written (a header whose sizes are known last).
  bool writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Bytes appended so far.
  std::uint64_t size() const { return size_; }
  // Flushes the file to the disk and moves it over the target; true when the
  // target now holds exactly what was written, else false with errno saying why
  // (a failed write's own reason). Once only.
  bool commit(WriteFault fault = WriteFault::None);

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;  // why the temporary file could not be made; errno of every later call
  int writeError_ = 0;  // the errno of the first write that failed, which commit() leaves in errno
  std::uint64_t size_ = 0;
  bool failed_ = false;
  bool inPlace_ = false;
};

}  // namespace tavlo_files
