// The file map of a project: file names to bytes, iterated in byte-wise name
// order, which archives, hashes and lists depend on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tvu {

using FileMap = std::map<std::string, std::vector<uint8_t>, std::less<>>;

}  // namespace tvu
