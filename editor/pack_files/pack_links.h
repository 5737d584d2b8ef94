// A project's linked packs and where their files go in its game: each pack the
// settings link, under the link's alias, else its id, as a folder of the game.
// The editor's pack library and the programs that run a game from its files
// both place a linked pack's files through `placePackFiles`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::packs {

struct PackLink {
  std::string id;
  std::string folder;  // the alias, else the id
};

// The links of "settings.tavloproj", in the order of its "packs" list: each
// element that is an object with a non-empty "id" text, its folder the
// "alias" text when that is not empty. A link whose folder is not a single
// safe name is left out: the folder becomes part of file names that are saved
// and exported. None when the settings are missing, empty or not JSON.
std::vector<PackLink> linkedPacks(const std::vector<uint8_t>* settings);

// Whether any name of `files`, a map ordered by name, lies in `folder`.
template <typename FileMap>
bool folderHoldsFiles(const FileMap& files, std::string_view folder) {
  const std::string prefix = std::string(folder) + "/";
  const auto first = files.lower_bound(prefix);
  return first != files.end() && std::string_view(first->first).starts_with(prefix);
}

// Places the files of the linked packs in a game's `files`: for each link in
// order whose folder holds no file yet (what is there, whole or not, stays as
// the person left it) and whose pack `packFiles(id)` gives (a pointer to a
// list of files with a `name` and `bytes`, null when the pack is not to be
// had), `place(name, bytes)` for each of the pack's files under the link's
// folder. `place` adds the file to `files`, so a later link to the same
// folder finds it taken. The count placed.
template <typename FileMap, typename PackFiles, typename Place>
uint32_t placePackFiles(const std::vector<PackLink>& links, const FileMap& files, PackFiles&& packFiles,
                        Place&& place) {
  uint32_t placed = 0;
  for (const PackLink& link : links) {
    if (folderHoldsFiles(files, link.folder)) continue;
    const auto* pack = packFiles(link.id);
    if (pack == nullptr) continue;
    for (const auto& file : *pack) {
      place(link.folder + "/" + file.name, file.bytes);
      ++placed;
    }
  }
  return placed;
}

}  // namespace tvu::packs
