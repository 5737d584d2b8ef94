// Texts the content library shows about packs and files: a byte count in words.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::packs {

// "512 B", "4.2 KB", "380 KB", "2.5 MB": kilobytes and megabytes of 1000.
std::string sizeWords(uint64_t bytes);

}  // namespace tvu::packs
