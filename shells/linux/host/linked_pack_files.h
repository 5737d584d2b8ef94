// The files of a game's linked packs as the editor places them when it opens a
// game (tvu_packs_sync_game), for the command-line runners, which read a
// project's files without the editor's game session: each pack the settings
// link, from the application's shipped packs or the person's Packs folder,
// under the link's alias, else its id. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TVUGame;

namespace tavlo_host {

using PackFileMap = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

// Places the linked packs' files in a game as the editor does when it opens
// one. The pack library is filled first, as at the editor's launch (the
// shipped packs and mechanics, the catalogues, the installed packs), when the
// game links a pack it lacks and the library is still empty; how many files
// changed.
int placeLinkedPacks(TVUGame* game);

// Adds the linked packs' files to a project's files, except in a folder the
// project already has files in (what the person put there stays theirs); how
// many files were added.
std::size_t addLinkedPackFiles(PackFileMap& files);

}  // namespace tavlo_host
