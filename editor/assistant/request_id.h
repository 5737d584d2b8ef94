// The id of a JSON-RPC request as the answer must carry it back.
#pragma once

#include <string>
#include <string_view>

#include "editor/base/json_tree.h"

namespace tvu::mcp {

// The id text of a parsed message (`root`, an object read from `message`): a
// number as the message wrote it, a text as a JSON string, anything else
// (absent included) "null". A number goes out in "%.15g" when that form reads
// back as the same value; otherwise the message's own digits, so a client can
// match an id such as 1234567890123456789 that a double cannot hold.
std::string requestId(std::string_view message, const JsonValue& root);

}  // namespace tvu::mcp
