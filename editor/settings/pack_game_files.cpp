// The game's copies of its linked packs: each linked, installed pack's files
// under the link's folder, and, for links that went, exactly the files placed
// here before. The session keeps the names it placed, so a file the person
// made in a folder that shares a pack's name is never taken, and the files of
// an old alias go when the alias changes.
#include <set>

#include "editor/pack_files/pack_links.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library_parts.h"

namespace tvu::packs {

uint32_t syncGame(game::Session& session) {
  const std::vector<PackLink> links = linkedPacks(session.file(game::kSettingsFile));
  std::set<std::string, std::less<>> folders;
  for (const PackLink& link : links) folders.insert(link.folder);
  const auto installed = [](std::string_view id) -> const std::vector<Asset>* {
    const Pack* pack = find(id);
    return pack != nullptr && pack->installed ? &pack->assets : nullptr;
  };
  const auto place = [&session](const std::string& name, const std::vector<uint8_t>& bytes) {
    static const uint8_t kNoBytes = 0;
    session.setFile(name, bytes.empty() ? &kNoBytes : bytes.data(), bytes.size());
    session.placedPackFiles.insert(name);
  };
  uint32_t changed = placePackFiles(links, session.files, installed, place);
  for (auto placed = session.placedPackFiles.begin(); placed != session.placedPackFiles.end();) {
    const std::string& name = *placed;
    const std::string folder = name.substr(0, name.find('/'));
    if (folders.contains(folder) && session.file(name) != nullptr) {
      ++placed;
      continue;
    }
    // A file that came from the project archive is the person's, whatever its name.
    if (session.file(name) != nullptr && !session.archiveFolderFiles.contains(name)) {
      session.setFile(name, nullptr, 0);
      ++changed;
    }
    placed = session.placedPackFiles.erase(placed);
  }
  return changed;
}

}  // namespace tvu::packs
