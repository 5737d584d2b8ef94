// Any bytes as "settings.tavloproj": stamping, the newer-version check, the
// missing packs, the settings a run reads and the unchanged mechanics never
// fail, a stamped text stamps again to itself, and the scene size stays inside
// its limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/project/game_session.h"
#include "editor/project/version_stamp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const std::string once = tvu::stamp::stamped(text, size, "26.8");
  const std::string twice = tvu::stamp::stamped(once.data(), once.size(), "26.8");
  if (twice != once) std::abort();
  tvu::stamp::newerNeeded(text, size);

  tvu::game::Session session;
  session.setFile(tvu::game::kSettingsFile, data, size);
  session.setFile("forest/tree.png", reinterpret_cast<const std::uint8_t*>("p"), 1);
  if (session.missingPacks().size() != session.missingPackFolders().size()) std::abort();
  session.readSettings();
  if (session.sceneWidth < 64 || session.sceneWidth > 1920) std::abort();
  if (session.sceneHeight < 64 || session.sceneHeight > 1080) std::abort();
  for (const std::string& module : session.unchangedMechanics()) {
    if (module.empty()) std::abort();
  }
  return 0;
}
