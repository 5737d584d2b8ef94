// Signing, sending and reading an instant share.
#include "shells/linux/host/host_share.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "editor/capi/tvu_settings.h"

namespace tavlo_host {
namespace {

// The core takes counts as 32 bits: a longer body counts as the largest
// count, which is far past the size the core signs, so it is refused, never
// read short.
std::uint32_t countOf(std::size_t size) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<HostShareServer>& processServer() {
  static std::optional<HostShareServer> server;
  return server;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Letters, digits and the marks an address may hold as they are.
bool isAddressCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

}  // namespace

bool isShareLink(std::string_view link) {
  for (std::size_t i = 0; i < link.size(); ++i) {
    if (link[i] == '%') {
      if (i + 2 >= link.size() || !isHexDigit(link[i + 1]) || !isHexDigit(link[i + 2])) return false;
      i += 2;
    } else if (!isAddressCharacter(link[i])) {
      return false;
    }
  }
  return tavlo_http::isWebAddress(link);
}

std::string HostShareResult::words() const {
  if (shared()) return {};
  const char* text = tvu_share_words(static_cast<std::uint32_t>(code), status);
  return text != nullptr ? text : "";
}

const std::optional<HostShareServer>& HostShare::server() { return processServer(); }

void HostShare::setServer(std::optional<Server> server) { processServer() = std::move(server); }

HostShare::Prepared HostShare::request(std::span<const std::uint8_t> body, const std::optional<Server>& server) {
  Prepared prepared;
  if (!server) {
    prepared.code = kShareUnavailable;
    return prepared;
  }
  // 64 hexadecimal digits and the NUL the core writes after them.
  std::array<char, 65> signature{};
  const std::uint32_t signed_ = tvu_share_sign(body.data(), countOf(body.size()), server->key.data(),
                                               countOf(server->key.size()), signature.data());
  if (signed_ != kShareDone) {
    prepared.code = static_cast<std::int32_t>(signed_);
    return prepared;
  }
  tavlo_http::Request request;
  request.method = "POST";
  request.url = server->endpoint;
  request.timeout = kShareTimeout;
  request.maxBody = kMaxShareAnswerBytes;
  request.headers.push_back(std::string("X-Signature: ") + signature.data());
  request.headers.push_back("Content-Length: " + std::to_string(body.size()));
  prepared.request = std::move(request);
  return prepared;
}

void HostShare::upload(std::vector<std::uint8_t> body, std::optional<Server> server, tavlo_http::Session& session,
                       const tavlo_http::Poster& post, Completion completion) {
  Prepared prepared = request(body, server);
  if (!prepared.request) {
    Result result;
    result.code = server ? prepared.code : kShareUnavailable;
    post([completion = std::move(completion), result = std::move(result)]() mutable {
      if (completion) completion(std::move(result));
    });
    return;
  }
  tavlo_http::Request request = std::move(*prepared.request);
  request.body = std::move(body);
  // The session runs its completions through its own poster, on the main loop.
  session.send(std::move(request), {},
               [endpoint = server->endpoint, completion = std::move(completion)](tavlo_http::Response response) {
                 // A transport failure leaves status 0, which the core reads as unreachable.
                 Result result = answer(endpoint, response.status, response.body);
                 if (completion) completion(std::move(result));
               });
}

HostShareResult HostShare::answer(const std::string& endpoint, std::int64_t status,
                                  std::span<const std::uint8_t> data) {
  const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      status, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  std::array<char, kShareLinkCapacity> link{};
  static const std::uint8_t kEmpty = 0;
  const std::uint8_t* bytes = data.empty() ? &kEmpty : data.data();
  Result result;
  result.code = static_cast<std::int32_t>(tvu_share_answer(endpoint.c_str(), clamped, bytes, countOf(data.size()),
                                                           link.data(), static_cast<std::uint32_t>(link.size())));
  result.status = clamped;
  // The core writes a NUL within the buffer; the last byte stays zero in any case.
  link.back() = '\0';
  result.link = link.data();
  return result;
}

}  // namespace tavlo_host
