// While one of these lives, flock() in this test program behaves as it does
// on an NFS mount: the client turns it into a byte-range lock, and an
// exclusive one needs a file opened for writing (EBADF otherwise).
#pragma once

namespace tavlo_files_test {

class NfsLocks {
 public:
  NfsLocks();
  ~NfsLocks();
  NfsLocks(const NfsLocks&) = delete;
  NfsLocks& operator=(const NfsLocks&) = delete;
};

}  // namespace tavlo_files_test
