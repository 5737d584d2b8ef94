// tavlo_mcp::McpRequest: the HTTP/1.1 requests the assistant endpoint accepts,
// cut one at a time out of the bytes a connection has received: a request line,
// header lines and a body sized by Content-Length (chunked bodies are refused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavlo_mcp {

// A head still without its blank line may hold this many bytes; one more is refused.
inline constexpr size_t kMaxPendingHeadBytes = 16384;
inline constexpr int64_t kMaxBodyBytes = 8388608;
// The most one whole request may need buffered: the listener stops reading a
// connection whose answer is pending once its buffer holds more.
inline constexpr size_t kMaxRequestBytes = kMaxPendingHeadBytes + static_cast<size_t>(kMaxBodyBytes);

// A space or a tab, the blanks around a header's value.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The text with A-Z made a-z, other bytes as they are.
inline std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A connection's received bytes not yet taken by the parser, with how far the
// search for the end of the head got, so a head sent a byte at a time is
// searched once over.
struct ReceiveBuffer {
  std::string bytes;
  size_t searched = 0;  // bytes[0, searched) hold no CR LF CR LF start

  void append(std::string_view more) { bytes.append(more); }
  size_t size() const { return bytes.size(); }
  bool empty() const { return bytes.empty(); }
};

struct McpRequest {
  std::string method;  // as sent, case kept
  std::string target;  // path and query as sent
  // In arrival order; names trimmed and lower-cased, values trimmed; repeats kept.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // exactly Content-Length bytes

  // The value of the first header with this lower-case name.
  std::optional<std::string_view> header(std::string_view name) const;

  struct Bad {
    int status = 0;
    std::string message;
  };
  // A whole request, or bytes that can never form an acceptable one.
  using Parsed = std::variant<McpRequest, Bad>;

  // Nothing while more bytes are needed (the buffer is then unchanged). A whole
  // request leaves the buffer holding only what followed it; a bad one leaves
  // the buffer as it was.
  static std::optional<Parsed> parse(ReceiveBuffer& buffer);
};

}  // namespace tavlo_mcp
