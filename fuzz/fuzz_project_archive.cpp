// Any bytes as a project archive: whatever the session reads in, it writes out
// again as an archive that reads back into a fresh session with the same
// archived files; and the needs of those files are computed without fault.
#include <cstdint>
#include <cstdlib>

#include "editor/project/game_session.h"

using tvu::game::Session;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Session session;
  session.addArchive(nullptr, data, size);
  session.projectNeeds();
  const std::vector<std::uint8_t> archive = session.archive();
  if (archive.empty()) return 0;
  Session copy;
  copy.addArchive(nullptr, archive.data(), archive.size());
  for (const auto& [name, bytes] : session.files) {
    if (!tvu::game::isArchived(session, name)) continue;
    const std::vector<std::uint8_t>* back = copy.file(name);
    if (back == nullptr) std::abort();
    // Settings go out stamped; every other file byte for byte.
    if (name != tvu::game::kSettingsFile && *back != bytes) std::abort();
  }
  return 0;
}
