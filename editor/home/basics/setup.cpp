// The new-project request, members in a fixed order.
#include "editor/home/basics/setup.h"

#include "editor/base/heap_json.h"
#include "editor/home/basics/home_tables.h"

namespace tvu::home {

std::string Setup::json(const Starter* chosen) const {
  uint32_t presetCount = 0;
  const SizePreset* presets = sizePresets(&presetCount);
  const bool picked = preset >= 0 && static_cast<uint32_t>(preset) < presetCount;
  std::string out = "{\"name\":" + sound::jsonQuote(name);
  out += ",\"starter\":" + sound::jsonQuote(starter);
  out += ",\"screen\":" + sound::jsonQuote(picked ? presets[preset].key : "default");
  out += ",\"sceneSize\":{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "}";
  out += ",\"palette\":" + sound::jsonQuote(palette);
  out += ",\"include\":[";
  for (size_t i = 0; i < include.size(); ++i) out += (i ? "," : "") + sound::jsonQuote(include[i]);
  out += "]";
  // Always, for a starter with art roles: its code names those pictures, so
  // the project needs them in the look left as it is ("pixel") as much as in
  // one the person chose.
  if (chosen && !chosen->art.empty()) {
    out += ",\"art\":{\"style\":" + sound::jsonQuote(style.empty() ? "pixel" : style);
    out += ",\"seed\":" + std::to_string(seed) + ",\"roles\":" + chosen->art + "}";
  }
  return out + "}";
}

}  // namespace tvu::home
