// The home family's settings call.
#include <algorithm>
#include <cstring>

#include "editor/capi/tvu_home.h"
#include "editor/home/basics/project_settings.h"

extern "C" {

// Hands the project settings text to C callers, cut to fit and zero-terminated when there is a
// buffer with room.
uint32_t tvu_project_settings(const char* settings, uint32_t length, const char* request, const char* project_id,
                              const char* created_at, char* buffer, uint32_t capacity) {
  const std::string out = tvu::home::projectSettings(settings, length, request, project_id, created_at);
  if (buffer && capacity > 0) {
    const size_t copied = std::min<size_t>(out.size(), capacity - 1);
    std::memcpy(buffer, out.data(), copied);
    buffer[copied] = '\0';
  }
  // The full length, even after a cut: a result of capacity or more means the text was shortened.
  return static_cast<uint32_t>(out.size());
}

}  // extern "C"
