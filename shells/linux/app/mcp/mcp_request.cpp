// The request parser. Its checks run in a fixed order and the first that fails
// decides the status, so a client learns the same fault for the same bytes.
#include "shells/linux/app/mcp/mcp_request.h"

#include <cstring>

#include "script/values/utf8_form.h"

namespace tavlo_mcp {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kVersionPrefix = "HTTP/1.";
constexpr size_t kRequestLinePieces = 3;

McpRequest::Bad bad(int status, const char* message) { return McpRequest::Bad{status, message}; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// An optional sign and one or more digits, nothing else, inside 64 bits.
std::optional<int64_t> readLength(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;  // the size of INT64_MIN
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  if (negative) return magnitude == kLimit ? INT64_MIN : -static_cast<int64_t>(magnitude);
  return static_cast<int64_t>(magnitude);
}

// The request line and headers of a head already known to be whole.
std::optional<McpRequest::Bad> readHead(std::string_view head, McpRequest& out) {
  if (!tavlo_script::is_well_formed_utf8(head)) return bad(400, "Bad request.");
  size_t lineEnd = head.find(kLineEnd);
  std::string_view requestLine = head.substr(0, lineEnd);
  std::string_view pieces[kRequestLinePieces];
  size_t count = 0;
  size_t at = 0;
  while (at <= requestLine.size()) {
    size_t space = requestLine.find(' ', at);
    if (space == std::string_view::npos) space = requestLine.size();
    if (space > at) {
      if (count == kRequestLinePieces) return bad(400, "Bad request line.");
      pieces[count++] = requestLine.substr(at, space - at);
    }
    at = space + 1;
  }
  if (count != kRequestLinePieces || !pieces[2].starts_with(kVersionPrefix)) return bad(400, "Bad request line.");
  out.method = pieces[0];
  out.target = pieces[1];
  while (lineEnd != std::string_view::npos) {
    const size_t start = lineEnd + kLineEnd.size();
    lineEnd = head.find(kLineEnd, start);
    const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return bad(400, "Bad header.");
    out.headers.emplace_back(lowerAscii(trimBlanks(line.substr(0, colon))), trimBlanks(line.substr(colon + 1)));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> McpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return std::string_view(value);
  }
  return std::nullopt;
}

std::optional<McpRequest::Parsed> McpRequest::parse(ReceiveBuffer& buffer) {
  const std::string_view bytes = buffer.bytes;
  // Resume a few bytes back: the terminator may straddle the last search's end.
  const size_t from = buffer.searched;
  const size_t end = bytes.find(kHeadEnd, from);
  if (end == std::string_view::npos) {
    buffer.searched = bytes.size() >= kHeadEnd.size() - 1 ? bytes.size() - (kHeadEnd.size() - 1) : 0;
    if (bytes.size() <= kMaxPendingHeadBytes) return std::nullopt;
    return Parsed{bad(431, "Headers too large.")};
  }
  buffer.searched = end;  // unchanged bytes find the same end again at once
  McpRequest request;
  if (auto fault = readHead(bytes.substr(0, end), request)) return Parsed{std::move(*fault)};
  if (request.header("transfer-encoding")) return Parsed{bad(411, "Send a Content-Length.")};
  const std::optional<int64_t> length = readLength(request.header("content-length").value_or("0"));
  if (!length || *length < 0 || *length > kMaxBodyBytes) return Parsed{bad(413, "Too large.")};
  const size_t bodyStart = end + kHeadEnd.size();
  const auto bodyLength = static_cast<size_t>(*length);
  if (bytes.size() - bodyStart < bodyLength) {
    // One allocation for the whole request: growing by doubling would copy a
    // large body several times over and touch twice its pages.
    buffer.bytes.reserve(bodyStart + bodyLength);
    return std::nullopt;
  }
  std::string rest(bytes.substr(bodyStart + bodyLength));
  if (rest.size() < bodyLength) {
    // The body keeps the buffer's memory; only the smaller remainder is copied.
    request.body = std::move(buffer.bytes);
    request.body.erase(0, bodyStart);
    request.body.resize(bodyLength);
  } else {
    request.body.assign(bytes.substr(bodyStart, bodyLength));
  }
  buffer.bytes = std::move(rest);
  buffer.searched = 0;
  return Parsed{std::move(request)};
}

}  // namespace tavlo_mcp
