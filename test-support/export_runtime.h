// Stand-ins for the files an export needs from the application (the players'
// runtimes, their libraries, the licence text): a few recognisable bytes per
// name, so a test can tell which file landed where without a real player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_test {

// "stand-in for NAME\n" as bytes.
std::vector<std::uint8_t> standInRuntime(std::string_view name);

}  // namespace tavlo_test
