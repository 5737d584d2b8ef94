// The files of a game's linked packs as the editor places them when it opens a
// game (tvu_packs_sync_game), for a command-line runner that opens the game
// through the editor core: each pack the settings link, from the application's
// shipped packs or the person's Packs folder, under the link's alias, else its
// id. Main thread only.
#pragma once

struct TVUGame;

namespace tavlo_host {

// Places the linked packs' files in a game as the editor does when it opens
// one. The pack library is filled first, as at the editor's launch (the
// shipped packs and mechanics, the catalogues, the installed packs), when the
// game links a pack it lacks and the library is still empty; how many files
// changed.
int placeLinkedPacks(TVUGame* game);

}  // namespace tavlo_host
