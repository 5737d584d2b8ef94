// The covers handed to the renderer, the release of covers nothing shows any
// more, and What's New offered at launch.
#include <algorithm>

#include "editor/home/view/home_view.h"

namespace tvu::home {
// `news::take` is asked last, so it isn't called while a save-only view, a sheet or an open panel
// would keep the offer from showing.
void HomeView::takeLaunchOffer() {
  if (saveOnly || sheet != kSheetNone || whatsNew.shown) return;
  if (!news::take()) return;
  whatsNew.open(platformKind, true);
  dirty = 1;
}

// Cleared items are forgotten first; covers that no item, app icon or art style refers to are then
// dropped. The ids are collected before dropping so that `model.covers` doesn't change while it is
// walked.
void HomeView::releaseUnusedCovers() {
  model.forgetCleared();
  std::vector<uint32_t> used;
  for (const std::vector<Item>& list : model.lists) {
    for (const Item& item : list) {
      if (item.cover != 0) used.push_back(item.cover);
    }
  }
  if (model.appIcon != 0) used.push_back(model.appIcon);
  for (const auto& entry : artCovers) {
    if (entry.second != 0) used.push_back(entry.second);
  }
  std::vector<uint32_t> unused;
  for (const Cover& cover : model.covers) {
    const auto id = static_cast<uint32_t>(cover.id);
    if (std::find(used.begin(), used.end(), id) == used.end()) unused.push_back(id);
  }
  if (!unused.empty()) model.dropCovers(unused);
}

// The result points at the single `pictureOut` member, which the next successful call overwrites,
// and its pixels still belong to the cover. Unknown ids and covers without pixels give null.
const TVUPixels* HomeView::pixels(uint32_t id) {
  const Cover* cover = model.cover(id);
  if (!cover || cover->pixels.empty()) return nullptr;
  pictureOut = TVUPixels{static_cast<uint32_t>(cover->id), static_cast<uint32_t>(cover->revision),
                         static_cast<uint32_t>(cover->width), static_cast<uint32_t>(cover->height),
                         cover->pixels.data()};
  return &pictureOut;
}

}  // namespace tvu::home
