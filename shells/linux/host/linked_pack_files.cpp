// Linked pack files through a scratch game of the editor core, which owns the
// rule of where they go.
#include "shells/linux/host/linked_pack_files.h"

#include "editor/capi/scratch_game.h"
#include "editor/capi/tvu.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/pack_library.h"

namespace tavlo_host {
namespace {

constexpr const char* kSettingsName = "settings.tavloproj";

}  // namespace

int placeLinkedPacks(TVUGame* game) {
  if (game == nullptr || tvu_game_missing_pack_count(game) == 0) return 0;
  if (tvu_packs_count() == 0) {
    HostPacks::loadShipped();
    HostPacks::load();
  }
  return packLibrary().syncGame(game);
}

std::size_t addLinkedPackFiles(PackFileMap& files) {
  const auto settings = files.find(kSettingsName);
  if (settings == files.end() || settings->second.empty()) return 0;
  tvu::ScratchGame game;
  if (game.handle == nullptr) return 0;
  tvu_game_set_file(game.handle, kSettingsName, settings->second.data(),
                    static_cast<std::uint32_t>(settings->second.size()));
  // A game that links no pack has nothing to place, whatever its other files.
  if (tvu_game_missing_pack_count(game.handle) == 0) return 0;
  // Only the names of the other files matter to where packs go, so each is a
  // byte it never reads.
  static const std::uint8_t kPlaceholder = 0;
  for (const auto& [name, bytes] : files) {
    if (name != kSettingsName) tvu_game_set_file(game.handle, name.c_str(), &kPlaceholder, 1);
  }
  if (placeLinkedPacks(game.handle) <= 0) return 0;
  std::size_t added = 0;
  const int count = tvu_game_file_count(game.handle);
  for (int i = 0; i < count; ++i) {
    const char* name = tvu_game_file_name(game.handle, i);
    if (name == nullptr || files.contains(name)) continue;
    std::uint32_t length = 0;
    const std::uint8_t* bytes = tvu_game_file(game.handle, name, &length);
    files.emplace(name, bytes != nullptr ? std::vector<std::uint8_t>(bytes, bytes + length) : std::vector<std::uint8_t>{});
    ++added;
  }
  return added;
}

}  // namespace tavlo_host
