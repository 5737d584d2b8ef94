// Formatting of the endpoint's responses.
#include "shells/linux/app/mcp/mcp_response.h"

namespace tavlo_mcp {

// Builds a whole response as one string, with responseBytes taking the status line's wording from
// reasonPhrase, whose fallback lets a status outside the table still form a valid line.
std::string_view reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
  }
}

std::string responseBytes(int status, const HeaderList& headers, const std::optional<std::string>& body, bool close) {
  std::string out = "HTTP/1.1 ";
  out += std::to_string(status);
  out += ' ';
  out += reasonPhrase(status);
  out += "\r\n";
  // An absent body and an empty one differ: both give Content-Length: 0, but only the empty one is
  // labelled as JSON.
  if (body) out += "Content-Type: application/json\r\n";
  out += "Content-Length: ";
  out += std::to_string(body ? body->size() : 0);
  out += "\r\nCache-Control: no-store\r\n";
  // Names and values go out exactly as given, so the caller must pass them without line breaks.
  for (const auto& [name, value] : headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  if (close) out += "Connection: close\r\n";
  out += "\r\n";
  if (body) out += *body;
  return out;
}

}  // namespace tavlo_mcp
