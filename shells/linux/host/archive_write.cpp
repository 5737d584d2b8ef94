#include "shells/linux/host/archive_write.h"

#include <sys/stat.h>

#include <cerrno>
#include <span>

#include "editor/base/sha256.h"
#include "platform/files/atomic_file.h"

namespace tavlo_host {
namespace {

struct Streaming {
  tavlo_files::ReplacingFile* file = nullptr;
  tvu::Sha256* digest = nullptr;
  int error = 0;  // the errno of the piece the file refused
};

int intoFile(void* context, const std::uint8_t* bytes, std::uint32_t length) {
  auto* streaming = static_cast<Streaming*>(context);
  if (!streaming->file->write(std::span<const std::uint8_t>(bytes, length))) {
    streaming->error = errno;
    return 0;
  }
  streaming->digest->add(bytes, length);
  return 1;
}

// Whether the file no longer has the size and time it had when `known` was
// taken: someone wrote it since. A file gone meanwhile holds nothing to keep.
bool writtenSince(const ArchiveStamp& known) {
  struct stat info {};
  if (::stat(known.path.c_str(), &info) != 0) return false;
  return static_cast<std::uint64_t>(info.st_size) != known.size || info.st_mtim.tv_sec != known.modifiedSeconds ||
         info.st_mtim.tv_nsec != known.modifiedNanoseconds;
}

}  // namespace

ArchiveWrite::ArchiveWrite(TVUArchiveSnapshot* snapshot, std::string path, std::optional<ArchiveStamp> known)
    : snapshot_(snapshot), path_(std::move(path)), known_(std::move(known)) {}

ArchiveWrite::~ArchiveWrite() { tvu_archive_snapshot_destroy(snapshot_); }

void ArchiveWrite::run() {
  tavlo_files::ReplacingFile file(path_.c_str());
  tvu::Sha256 digest;
  Streaming streaming{&file, &digest, 0};
  if (!file.isOpen()) {
    error_ = file.openError() != 0 ? file.openError() : EIO;
    return;
  }
  if (tvu_archive_snapshot_write(snapshot_, intoFile, &streaming) == 0) {
    // Without a refused piece the archive itself could not be made.
    error_ = streaming.error != 0 ? streaming.error : EIO;
    return;
  }
  // Dropped uncommitted, the temporary file goes and the other version stays.
  if (known_.has_value() && writtenSince(*known_)) {
    outcome_ = Outcome::ChangedMeanwhile;
    return;
  }
  if (!file.commit()) {
    error_ = errno != 0 ? errno : EIO;
    return;
  }
  stamp_ = ArchiveStamp::written(path_, tvu::finishHex(digest));
  outcome_ = Outcome::Written;
}

}  // namespace tavlo_host
