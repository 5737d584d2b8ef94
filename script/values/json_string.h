#pragma once
// JSON string literals that are always valid JSON, for every tool that writes JSON
// text: quotes, backslashes and control bytes escaped, and each byte outside
// well-formed UTF-8 written as U+FFFD.

#include <string>
#include <string_view>

namespace tavlo_script {

void append_json_string(std::string& out, std::string_view text);

}  // namespace tavlo_script
