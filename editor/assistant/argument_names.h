// The names a tool's arguments may have, as its published input schema lists
// them: a call that leaves out a required argument or names one the tool does
// not take is refused as invalid params, saying which arguments the tool takes.
// The values themselves are still read leniently by each tool.
#pragma once

#include <string>
#include <string_view>

#include "editor/assistant/tool_catalogue.h"
#include "editor/base/json_tree.h"

namespace tvu::mcp {

// Empty when the arguments (null when the call had none) name only arguments
// of the tool and every one it requires; otherwise the refusal's message.
std::string argumentNamesFault(const Tool& tool, const JsonValue* arguments);

}  // namespace tvu::mcp
