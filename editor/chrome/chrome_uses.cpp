// The script lines that use the asset a pane shows, cached per pane until its
// shown file or the project's files change, so bars may ask at every layout.
#include "editor/chrome/chrome.h"
#include "editor/project/game_handle.h"
#include "editor/window/pane_kinds.h"

namespace tvu {

const std::vector<AssetUse>* Chrome::usesFor(uint32_t slotIndex) {
  if (slotIndex >= slots.count || !game) return nullptr;
  const Pane* pane = layout_.pane(slots[slotIndex].id);
  if (!pane || pane->kind == kPaneCode || !paneKindIsDocument(pane->kind)) return nullptr;
  const uint32_t shown = pane->shownTab();
  if (shown >= pane->tabCount) return nullptr;
  const std::string name = pane->tabName(shown);
  const PaneServices& services = paneServices();
  bool bank = false;
  if (services.codeNameForFile(name, &bank).empty()) return nullptr;
  game::Session& g = *sessionOf(game);
  for (UsesEntry& e : usesCache) {
    if (e.pane != pane->id) continue;
    if (e.name != name || e.generation != g.filesGeneration) {
      e.name = name;
      e.generation = g.filesGeneration;
      e.rows = services.assetUses(g, name);
    }
    return &e.rows;
  }
  usesCache.push_back({pane->id, name, g.filesGeneration, services.assetUses(g, name)});
  return &usesCache.back().rows;
}

}  // namespace tvu
