#pragma once

#include <optional>
#include <string>

namespace tavlo_tool {

// The whole file, or nothing (with a message on stderr) when it cannot be read: a
// folder, a device or a pipe is no script, and neither is a file past the bound of every program's inputs.
std::optional<std::string> read_source_file(const std::string& path);

// The module name of a script path: the file name without directories and ".py".
std::string module_name_for_path(const std::string& path);

}  // namespace tavlo_tool
