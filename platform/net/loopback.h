// Whether a peer address is this machine's own: the whole IPv4 loopback block
// 127.0.0.0/8, the IPv6 loopback ::1 and the IPv4-mapped ::ffff:127.0.0.0/104.
// Every other address and address family is not.
#pragma once

#include <sys/socket.h>

namespace tavlo_net {

bool isLoopback(const sockaddr* address, socklen_t length);

}  // namespace tavlo_net
