// The host's half of an instant share: the share service's address and the
// key that signs each body, one signed POST of the body, and the service's
// answer read by the core into a result code and the game's link. The
// request runs on the HTTP session's worker; every result, even one decided
// before any request, reaches the caller later on its main loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_session.h"

namespace tavlo_host {

// Result codes of a share, as the core gives them.
enum : std::int32_t {
  kShareDone = 0,
  kShareUnreachable = 1,  // no HTTP answer arrived
  kShareTooLarge = 2,     // over 20 MB, or the service answered 413
  kShareRefused = 3,      // 403
  kShareTooMany = 4,      // 429
  kShareUnreadable = 5,   // 400, or a body the host could not build
  kShareFailed = 6,       // any other answer, or no usable link in it
  kShareUnavailable = 7,  // no server, or no key
};

// Seconds without a byte moving before an upload gives up.
inline constexpr double kShareTimeout = 120;
// The answer is a small JSON object; a larger one is cut off and reads as no link.
inline constexpr std::uint64_t kMaxShareAnswerBytes = 1u << 20;
// The link is read from a buffer of this size, its NUL included.
inline constexpr std::size_t kShareLinkCapacity = 512;

struct HostShareServer {
  std::string endpoint;           // the upload address, its path ending in "/share"
  std::vector<std::uint8_t> key;  // signs each body; never sent
};

struct HostShareResult {
  std::int32_t code = kShareDone;
  std::int32_t status = 0;  // the answer's HTTP status; 0 when none arrived
  std::string link;         // the game's address when shared, else empty

  bool shared() const { return code == kShareDone; }
  // The core's words for the code; empty when shared.
  std::string words() const;
};

// Whether a link can be handed on as an address: an http or https address
// with a host, written only in the characters an address may hold, each "%"
// starting an escape of two hexadecimal digits.
bool isShareLink(std::string_view link);

class HostShare {
 public:
  using Server = HostShareServer;
  using Result = HostShareResult;
  using Completion = std::function<void(Result)>;

  // A signed request, or none and the code that stopped it.
  struct Prepared {
    std::optional<tavlo_http::Request> request;
    std::int32_t code = kShareDone;
  };

  // The process-wide share server: absent until start-up (or a test) sets one,
  // and while absent every share ends with kShareUnavailable.
  static const std::optional<Server>& server();
  static void setServer(std::optional<Server> server);

  // The POST for the body, signed under the server's key. The body itself is
  // not attached: `upload` hands it over.
  static Prepared request(std::span<const std::uint8_t> body, const std::optional<Server>& server);
  // Signs and sends the body; `completion` runs once, through `post`, never
  // before this returns. `post` runs a task on the main loop.
  static void upload(std::vector<std::uint8_t> body, std::optional<Server> server, tavlo_http::Session& session,
                     const tavlo_http::Poster& post, Completion completion);
  // The result the core reads from an answer.
  static Result answer(const std::string& endpoint, std::int64_t status, std::span<const std::uint8_t> data);
};

}  // namespace tavlo_host
