// Linked pack files through the editor core's pack library.
#include "shells/linux/host/linked_pack_files.h"

#include "editor/capi/tvu.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/pack_library.h"

namespace tavlo_host {

int placeLinkedPacks(TVUGame* game) {
  if (game == nullptr || tvu_game_missing_pack_count(game) == 0) return 0;
  if (tvu_packs_count() == 0) {
    HostPacks::loadShipped();
    HostPacks::load();
  }
  return packLibrary().syncGame(game);
}

}  // namespace tavlo_host
