// What the project model uses of the editor subsystems above it (the sound
// editor's bank reader, and later the others). Each member starts as the least
// answer its contract allows, until the subsystem that owns it registers its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu {

// One sound of a flattened sound bank: its game file name and WAV bytes.
struct BankSound {
  std::string name;
  std::vector<uint8_t> bytes;
};

struct ProjectServices {
  // A ".soundbank" read into one entry per sound, named `bankName`, "/", the
  // sound's name and ".wav"; empty when the bank does not read.
  std::vector<BankSound> (*flattenBank)(std::string_view bankName, const uint8_t* bytes, uint64_t length);
};

// Registering replaces every member; a null member falls back to its default.
// Main thread only.
void setProjectServices(const ProjectServices& services);
const ProjectServices& projectServices();

// The default bank reader: a bank is a ZIP whose top-level ".wav" entries are its sounds.
std::vector<BankSound> flattenBankEntries(std::string_view bankName, const uint8_t* bytes, uint64_t length);

}  // namespace tvu
