// The scratch folder of the places tests, with file dates set to the second
// and user defaults on a manual loop.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/tests/host_scratch.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host_test {

class PlacesScratch : public HostScratch {
 protected:
  // The entry's modification date, in seconds since 1970.
  static void setModified(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }
  static std::int64_t modifiedSeconds(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mtim.tv_sec : -1;
  }
  void makeFolder(const std::string& name) { std::filesystem::create_directories(path(name)); }

  tavlo_host::UserDefaults& defaults() {
    if (!defaults_) defaults_ = std::make_unique<tavlo_host::UserDefaults>(path("defaults.json"), loop_);
    return *defaults_;
  }

  tavlo_host::ManualLoop loop_;
  std::unique_ptr<tavlo_host::UserDefaults> defaults_;
};

}  // namespace tavlo_host_test
