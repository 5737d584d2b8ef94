// The display text of a command's key chord on a host platform, as the
// window's command table writes it.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::code {

// Empty for an unknown command or one without keys on that platform.
std::string command_keys(const char* command, uint32_t platform);

}  // namespace tvu::code
