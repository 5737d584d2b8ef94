// The starters file the home screen reads: per starter the richer description
// the setup sheet shows (its verb, controls, mechanics, art roles, guide).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::home {

inline constexpr const char* kBlankStarter = "StarterBlank";  // shown as "Simple"
inline constexpr const char* kEmptyStarter = "StarterEmpty";

struct Starter {
  std::string id;
  std::string description;
  std::string verb;      // a key of verbWords
  std::string controls;  // a key of controlsWords
  std::string counterpart;  // a finished game made from this starter
  int32_t lines = 0;        // lines of code to read
  bool goodFirst = false;
  std::vector<std::string> mechanics;   // already in the starter
  std::vector<std::string> include;     // the person may add
  std::vector<std::string> guideSteps;  // titles of its guide's steps
  std::string art;  // the "art" array as compact JSON, empty when absent
};

// False (and nothing out) unless the text is a JSON array; entries without an id are dropped.
bool parseStarters(const char* text, uint64_t length, std::vector<Starter>* out);

}  // namespace tvu::home
