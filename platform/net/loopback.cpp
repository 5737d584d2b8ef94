// The loopback test of peer addresses.
#include "platform/net/loopback.h"

#include <netinet/in.h>

#include <cstdint>
#include <cstring>

namespace tavlo_net {
namespace {

constexpr uint8_t kLoopbackNet = 127;
// A mapped address is ten zero bytes, two of 0xFF, then the IPv4 address from byte 12.
constexpr int kMappedPrefixBytes = 12;

}  // namespace

bool isLoopback(const sockaddr* address, socklen_t length) {
  if (!address) return false;
  if (address->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&v4.sin_addr.s_addr);
    return bytes[0] == kLoopbackNet;
  }
  if (address->sa_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    // Copied out, since the caller's buffer need not be aligned for this type.
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    if (IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[kMappedPrefixBytes] == kLoopbackNet;
  }
  return false;
}

}  // namespace tavlo_net
