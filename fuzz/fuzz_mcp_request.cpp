// Any bytes as what an assistant client sends to the endpoint: the first byte
// says how many cut sizes follow (at most 15), those bytes are the sizes of the
// receives (1 to 256, used in turn), and the rest is the stream. It is fed to
// the parser receive by receive, request after request, as the listener does;
// each whole request is routed with a session that answers at once. A refused
// request ends the stream, as it ends the connection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/linux/app/mcp/mcp_request.h"
#include "shells/linux/app/mcp/mcp_routing.h"

namespace {

constexpr size_t kMaxCutSizes = 15;
constexpr size_t kMaxUnmeasuredHead = tavlo_mcp::kMaxPendingHeadBytes + 256;

bool knownRefusal(int status) { return status == 400 || status == 411 || status == 413 || status == 431; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const size_t cuts = std::min<size_t>(data[0] % (kMaxCutSizes + 1), size - 1);
  const std::uint8_t* sizes = data + 1;
  const char* stream = reinterpret_cast<const char*>(data + 1 + cuts);
  const size_t streamSize = size - 1 - cuts;

  tavlo_mcp::Endpoint endpoint;
  endpoint.token = "token";
  endpoint.port = 47820;
  endpoint.random = [](uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i);
    return true;
  };
  int made = 0;
  endpoint.makeSession = [&made] {
    tavlo_mcp::McpSession session;
    const int number = ++made;
    session.answer = [number](tavlo_mcp::McpMessagePtr message, std::function<void(std::string)> done) {
      // A message reaches a session only as one JSON object, read once.
      if (!message || !message->value || message->value->type != tvu::JsonType::Object) std::abort();
      done(number % 2 ? message->text : std::string());
    };
    return session;
  };

  tavlo_mcp::ReceiveBuffer buffer;
  size_t at = 0;
  size_t cut = 0;
  while (at < streamSize) {
    const size_t take = std::min<size_t>(cuts ? sizes[cut++ % cuts] + 1 : 256, streamSize - at);
    buffer.append(std::string_view(stream + at, take));
    at += take;
    for (;;) {
      const size_t before = buffer.size();
      const auto parsed = tavlo_mcp::McpRequest::parse(buffer);
      if (!parsed) {
        if (buffer.size() != before) std::abort();
        break;
      }
      if (const auto* bad = std::get_if<tavlo_mcp::McpRequest::Bad>(&*parsed)) {
        if (!knownRefusal(bad->status) || bad->message.empty() || buffer.size() != before) std::abort();
        return 0;
      }
      const auto& request = std::get<tavlo_mcp::McpRequest>(*parsed);
      if (request.body.size() > static_cast<size_t>(tavlo_mcp::kMaxBodyBytes)) std::abort();
      int answers = 0;
      tavlo_mcp::route(request, endpoint, [&](int status, std::optional<std::string>, tavlo_mcp::HeaderList) {
        if (status < 200 || status > 405) std::abort();
        ++answers;
      });
      if (answers != 1 || endpoint.sessions.size() > tavlo_mcp::kMaxSessions) std::abort();
    }
    // Without its end a head is never kept past the limit and one receive.
    if (buffer.bytes.find("\r\n\r\n") == std::string::npos && buffer.size() > kMaxUnmeasuredHead) std::abort();
  }
  return 0;
}
