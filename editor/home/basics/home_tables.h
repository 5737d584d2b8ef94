// The home screen's fixed tables: screen-size presets, snippet groups, and the
// words for a starter's verb, controls and facts.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::home {

struct SizePreset {
  const char* key;
  const char* title;
  int32_t width;
  int32_t height;
};

inline constexpr int32_t kCustomPreset = 13;

// The 14 presets, "custom" (0 x 0) last.
// tavlo-texts: listed at run time
const SizePreset* sizePresets(uint32_t* count);
// The first of the first 13 presets of that size, else the custom one.
int32_t sizePresetFor(int32_t width, int32_t height);

inline constexpr uint32_t kMaxGroupCategories = 5;

struct SnippetGroup {
  const char* key;
  const char* title;  // shown localised
  const char* categories[kMaxGroupCategories];  // null after the last
};

// tavlo-texts: listed at run time
const SnippetGroup* snippetGroups(uint32_t* count);
// The group whose categories hold the text exactly; -1 for none or null.
int32_t snippetGroupOf(const char* category);

// Localised words; the empty text for an unknown key.
std::string verbWords(const std::string& verb);
std::string controlsWords(const std::string& controls);
std::string goodFirstWords();
// The mechanics a new project may add.
bool includeCandidate(const std::string& name);

}  // namespace tvu::home
