// The words the person sees for an assistant client: its short name and the
// app it is, both from the id the client reported about itself.
#pragma once

#include <string>
#include <string_view>

namespace tvu::mcp {

// A displayed client text is cut to this many bytes, at a character boundary.
inline constexpr size_t kClientWordsBytes = 64;

// "Claude" for any id beginning with "claude" in any case, "An AI app" for an
// empty one, else the id as it may be shown.
std::string clientName(std::string_view id);
// "Claude Desktop" and "Claude Code" for the two ids those apps send, "An AI
// app" for an empty one, else the id as it may be shown.
std::string clientApp(std::string_view id);
// The id without control characters or bidi formatting characters, cut to
// kClientWordsBytes: a self-reported id must not reshape the sentence it sits in.
std::string shownClientId(std::string_view id);

}  // namespace tvu::mcp
