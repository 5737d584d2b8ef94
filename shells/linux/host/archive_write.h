// Writing a project archive from a snapshot into its file, on any thread: the
// archive streams into the atomic replace with its digest taken on the way, and
// just before it takes the file's place the file is looked at again, so a
// version another program wrote meanwhile is never replaced unasked, and a
// file moved or deleted meanwhile is never made again. Touches nothing but
// what it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/host/archive_stamp.h"

namespace tavlo_host {

class ArchiveWrite {
 public:
  enum class Outcome : std::uint8_t {
    Written,           // the file holds the archive; `stamp` says what is on disk now
    Failed,            // nothing changed on disk; `error` says why
    ChangedMeanwhile,  // the file is not as `known` any more (written, moved, deleted): nothing written
  };

  // Takes the snapshot; `known` is what the file was known to hold when the
  // write was decided (none: nothing is known, nothing is checked).
  ArchiveWrite(TVUArchiveSnapshot* snapshot, std::string path, std::optional<ArchiveStamp> known);
  ~ArchiveWrite();
  ArchiveWrite(const ArchiveWrite&) = delete;
  ArchiveWrite& operator=(const ArchiveWrite&) = delete;

  // Writes the file; once only.
  void run();

  // The snapshot, to hand what its write packed back to the game once `run` is over.
  const TVUArchiveSnapshot* snapshot() const { return snapshot_; }
  Outcome outcome() const { return outcome_; }
  int error() const { return error_; }  // an errno, EIO when none was left
  const std::optional<ArchiveStamp>& stamp() const { return stamp_; }

 private:
  TVUArchiveSnapshot* snapshot_;
  std::string path_;
  std::optional<ArchiveStamp> known_;
  Outcome outcome_ = Outcome::Failed;
  int error_ = 0;
  std::optional<ArchiveStamp> stamp_;
};

}  // namespace tavlo_host
