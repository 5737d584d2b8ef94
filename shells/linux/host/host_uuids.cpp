// The process's one UUID generator, seeded from getrandom on first use.
#include "shells/linux/host/host_uuids.h"

#include <sys/random.h>

#include <cstdint>
#include <mutex>

#include "editor/base/uuids.h"

namespace tavlo_host {

std::string newUuidText() {
  static std::mutex lock;
  static tvu::ops::Uuids uuids = [] {
    tvu::ops::Uuids seeded;
    std::uint64_t seed = 0;
    std::size_t got = 0;
    // getrandom does not fail for 8 bytes once the pool is ready; it may block until then.
    while (got < sizeof seed) {
      const ssize_t n = ::getrandom(reinterpret_cast<char*>(&seed) + got, sizeof seed - got, 0);
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    seeded.state = seed;
    return seeded;
  }();
  std::lock_guard<std::mutex> hold(lock);
  return uuids.take();
}

}  // namespace tavlo_host
