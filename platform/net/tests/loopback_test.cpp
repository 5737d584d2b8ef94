// Which peer addresses count as this machine's own.
#include "platform/net/loopback.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/un.h>

#include <string>

namespace tavlo_net {
namespace {

bool loopbackText(const std::string& text) {
  sockaddr_in v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return isLoopback(reinterpret_cast<const sockaddr*>(&v4), sizeof v4);
  }
  sockaddr_in6 v6{};
  EXPECT_EQ(::inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr), 1) << text;
  v6.sin6_family = AF_INET6;
  return isLoopback(reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
}

TEST(Loopback, TheLoopbackBlocksAndNothingElse) {
  const struct {
    const char* address;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true},        {"127.255.255.254", true},   {"127.1.2.3", true},
      {"::1", true},              {"::ffff:127.0.0.1", true},  {"::ffff:127.9.8.7", true},
      {"128.0.0.1", false},       {"10.0.0.1", false},         {"0.0.0.0", false},
      {"126.255.255.255", false}, {"::", false},               {"::2", false},
      {"::ffff:10.0.0.1", false}, {"::127.0.0.1", false},      {"fe80::1", false},
      {"64:ff9b::7f00:1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(loopbackText(c.address), c.loopback) << c.address;
}

TEST(Loopback, OtherFamiliesAndShortAddressesAreNot) {
  sockaddr_un local{};
  local.sun_family = AF_UNIX;
  EXPECT_FALSE(isLoopback(reinterpret_cast<const sockaddr*>(&local), sizeof local));
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_FALSE(isLoopback(reinterpret_cast<const sockaddr*>(&v4), sizeof v4 - 1));
  EXPECT_FALSE(isLoopback(nullptr, 0));
}

}  // namespace
}  // namespace tavlo_net
