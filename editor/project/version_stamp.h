// The version stamp of a project's settings: which editor wrote the project and
// the oldest that can open it ("tavlo": {"needs", "wrote"}), how versions compare,
// and whether an opened project needs a newer editor than this one.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/app_version.h"
#include "editor/base/heap_json.h"

namespace tvu::stamp {

// The version this editor writes into "wrote".
inline constexpr const char* kWrote = kAppVersion;

struct Stamp {
  bool found = false;  // the text is a JSON object with an object member "tavlo"
  std::string wrote;
  std::string needs;
};

// -1 when `a` is older than `b`, 0 when equal, 1 when newer; null counts as "".
int compareVersions(const char* a, const char* b);

Stamp read(const char* text, uint64_t length);

// Puts the stamp into a parsed settings object; true when it changed anything.
bool apply(sound::Json& root, const std::string& projectNeeds, const std::string& wrote, const std::string& reads);
bool apply(sound::Json& root, const std::string& projectNeeds);

// The settings text with the stamp written; the text itself, byte for byte, when
// it is not a JSON object or already carries this stamp.
std::string stamped(const char* text, uint64_t length, const std::string& projectNeeds);

// The version a project's stamp needs when this editor cannot read it, else "".
std::string newerNeeded(const char* text, uint64_t length);

}  // namespace tvu::stamp
