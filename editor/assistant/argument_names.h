// The names a tool's arguments may have, as its published input schema lists
// them: a call that names an argument the tool does not take while one it
// requires is missing (a misnamed argument) is refused as invalid params,
// saying which arguments the tool takes. Otherwise each tool reads what it is
// given leniently and answers for itself.
#pragma once

#include <string>
#include <string_view>

#include "editor/assistant/tool_catalogue.h"
#include "editor/base/json_tree.h"

namespace tvu::mcp {

// The refusal's message for a misnamed argument; empty when the arguments
// (null when the call had none) are the tool's to answer.
std::string argumentNamesFault(const Tool& tool, const JsonValue* arguments);

}  // namespace tvu::mcp
