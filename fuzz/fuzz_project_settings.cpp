// Any bytes as "settings.tavloproj": stamping, the newer-version check and the
// missing packs never fail, and a stamped text stamps again to itself.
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
  return 0;
}
