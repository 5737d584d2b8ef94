// flock() for the whole test program: the kernel's own, or, while an NfsLocks
// lives, an open file description lock as an NFS client makes one.
#include "platform/files/tests/nfs_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> nfs{false};

}  // namespace

// Defined here, it is the one the library under test calls.
extern "C" int flock(int fd, int operation) {
  if (!nfs.load()) return static_cast<int>(::syscall(SYS_flock, fd, operation));
  struct flock lock {};
  lock.l_whence = SEEK_SET;
  lock.l_type = (operation & LOCK_EX) != 0 ? F_WRLCK : (operation & LOCK_SH) != 0 ? F_RDLCK : F_UNLCK;
  return ::fcntl(fd, (operation & LOCK_NB) != 0 ? F_OFD_SETLK : F_OFD_SETLKW, &lock);
}

namespace tavlo_files_test {

NfsLocks::NfsLocks() { nfs = true; }
NfsLocks::~NfsLocks() { nfs = false; }

}  // namespace tavlo_files_test
