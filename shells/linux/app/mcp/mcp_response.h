// The responses of the assistant endpoint: reason phrases and the bytes of one
// complete response, always with an explicit length and never cacheable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo_mcp {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// "OK", "Accepted", …; "Error" for a status without a phrase of its own.
std::string_view reasonPhrase(int status);

// Status line, Content-Type only with a body, Content-Length, Cache-Control,
// the extra headers in order, Connection: close when asked, a blank line, the body.
std::string responseBytes(int status, const HeaderList& headers, const std::optional<std::string>& body, bool close);

}  // namespace tavlo_mcp
