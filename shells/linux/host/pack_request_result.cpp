// What a finished request means to the packs: the network failed (1), the
// server gave no usable answer (2), or it answered (0).
#include "shells/linux/host/host_packs.h"

namespace tavlo_host {

std::uint32_t packRequestResult(const tavlo_http::Response& response) {
  using tavlo_http::Failure;
  switch (response.failure) {
    case Failure::none: return response.status < 300 ? kPackInstalled : kPackServerFailed;
    case Failure::cannotResolve:
    case Failure::cannotConnect:
    case Failure::timedOut:
    case Failure::secureConnect:
    case Failure::sendOrReceive: return kPackNetworkFailed;
    case Failure::gotNothing:
    case Failure::weirdReply:
    case Failure::fileNotFound:
    // An answer past the size the catalogue promised is the server's fault.
    case Failure::tooLarge: return kPackServerFailed;
    case Failure::refused:
    case Failure::other: return kPackNetworkFailed;
  }
  return kPackNetworkFailed;
}

}  // namespace tavlo_host
