// Any text as a game's settings: every search the player makes must stay inside
// the text, and what it takes must lie within the limits the player accepts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shells/player/core/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view settings(reinterpret_cast<const char*>(data), size);
  if (const auto scene = readSceneSize(settings)) {
    if (scene->x < kMinSceneSize.x || scene->x > kMaxSceneSize.x) std::abort();
    if (scene->y < kMinSceneSize.y || scene->y > kMaxSceneSize.y) std::abort();
  }
  const ScriptRuntimeKind runtime = selectedRuntime(settings);
  if (runtime == ScriptRuntimeKind::tavloScript && settings.find("tavlo-script") == std::string_view::npos) std::abort();
  readRenderEffects(settings);
  const int voices = readMusicVoices(settings);
  if (voices < kMinMusicVoices || voices > kMaxMusicVoices) std::abort();
  const std::string_view block = findObjectBlock(settings, "render");
  if (!block.empty() && (block.front() != '{' || block.data() < settings.data() ||
                         block.data() + block.size() > settings.data() + settings.size())) {
    std::abort();
  }
  return 0;
}
