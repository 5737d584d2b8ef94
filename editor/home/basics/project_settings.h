// A new project's "settings.tavloproj", rewritten from its starter's with the
// project's identity, creation time and the size and palette the person chose.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::home {

// "2024-05-01T10:20:30Z" as "2024-05-01T10:20:30.000Z"; any other text unchanged; null reads "".
std::string dateFor266(const char* text);

// Never fails: settings that are not a JSON object start empty, a request that
// is not one is ignored, a size outside the engine's range or an unknown
// palette keeps the starter's own value.
std::string projectSettings(const char* settings, uint64_t length, const char* request, const char* projectID,
                            const char* createdAt);

}  // namespace tvu::home
