// The game's copies of its linked packs: each linked, installed pack's files
// under the link's folder, and, for links that went, exactly the files placed
// here before. The session keeps the names it placed, so a file the person
// made in a folder that shares a pack's name is never taken, and the files of
// an old alias go when the alias changes.
#include <set>

#include "editor/base/heap_json.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library_parts.h"
#include "editor/settings/pack_names.h"

namespace tvu::packs {
namespace {

struct Link {
  std::string id;
  std::string folder;  // the alias, else the id
};

std::vector<Link> linksOf(const game::Session& session) {
  std::vector<Link> links;
  const std::vector<uint8_t>* settings = session.file(game::kSettingsFile);
  if (settings == nullptr || settings->empty()) return links;
  sound::Json root;
  if (!sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root)) return links;
  const sound::Json* list = root.type == JsonType::Object ? root.get("packs") : nullptr;
  if (list == nullptr || list->type != JsonType::Array) return links;
  for (const sound::Json& each : list->elements) {
    if (each.type != JsonType::Object) continue;
    Link link{each.str("id", ""), each.str("alias", "")};
    if (link.id.empty()) continue;
    if (link.folder.empty()) link.folder = link.id;
    // The folder becomes part of file names that are saved and exported.
    if (link.folder.find('/') != std::string::npos || !isSafePackName(link.folder)) continue;
    links.push_back(std::move(link));
  }
  return links;
}

bool folderHasFiles(const game::Session& session, const std::string& prefix) {
  const auto first = session.files.lower_bound(prefix);
  return first != session.files.end() && first->first.starts_with(prefix);
}

}  // namespace

uint32_t syncGame(game::Session& session) {
  const std::vector<Link> links = linksOf(session);
  uint32_t changed = 0;
  std::set<std::string, std::less<>> folders;
  for (const Link& link : links) {
    folders.insert(link.folder);
    const Pack* pack = find(link.id);
    if (pack == nullptr || !pack->installed) continue;
    const std::string prefix = link.folder + "/";
    // Already there, whole or not: what the person did with it stays.
    if (folderHasFiles(session, prefix)) continue;
    for (const Asset& asset : pack->assets) {
      static const uint8_t kNoBytes = 0;
      const std::string name = prefix + asset.name;
      session.setFile(name, asset.bytes.empty() ? &kNoBytes : asset.bytes.data(), asset.bytes.size());
      session.placedPackFiles.insert(name);
      ++changed;
    }
  }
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
