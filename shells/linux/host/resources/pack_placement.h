// A project's linked pack files for the programs that run a game from its
// files without the editor: each pack the settings link, found among the
// shipped packs and the person's packs folder, placed under the link's alias,
// else its id, where the editor places it when it opens the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavlo_host {

using PackFileMap = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

// Adds the linked packs' files to a project's files, except in a folder the
// project already has files in (what the person put there stays theirs); how
// many files were added. A linked pack comes from the last of the shipped
// packs, then those in `packsFolder`, whose manifest describes a pack of its
// id and whose two files can be read, as the editor's pack library would keep
// it; when that archive cannot be read, nothing of the pack is placed.
std::size_t addLinkedPackFiles(PackFileMap& files, const std::string& packsFolder);

}  // namespace tavlo_host
