// The wall clock in the form file times take.
#include "platform/files/file_time.h"

#include <time.h>

namespace tavlo_files {

FileTime fileTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {now.tv_sec, now.tv_nsec};
}

}  // namespace tavlo_files
