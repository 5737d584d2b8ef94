#include "shells/linux/host/archive_write.h"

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
  // Written, moved away, deleted or replaced by another file since: dropped
  // uncommitted, the temporary file goes, what is there stays, and the
  // writer that asks the person decides.
  if (known_.has_value() && !known_->stillOnDisk()) {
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
