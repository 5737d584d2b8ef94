// secureRandom over getrandom(2), which may stop short for large requests or
// when a signal arrives.
#include "platform/net/secure_random.h"

#include <sys/random.h>

#include <cerrno>

namespace tavlo_net {

bool secureRandom(uint8_t* bytes, size_t count) {
  size_t filled = 0;
  while (filled < count) {
    const ssize_t n = ::getrandom(bytes + filled, count - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tavlo_net
