// What's New over the home page: where the panel floats (the bottom right
// corner, or the lower half of a narrow view), the targets of its controls, and
// its frame and body drawn into two retained layers of their own.
#include <algorithm>
#include <cmath>

#include "editor/base/text_hash.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_words.h"

namespace tvu::home {
namespace {

constexpr uint32_t kFrameLayer = 6;
constexpr uint32_t kBodyLayer = 7;
constexpr uint32_t kPanelType = 38;
constexpr uint32_t kControlType = 39;
constexpr float kNarrowBelow = 600;  // narrower views show the panel across their lower half
constexpr float kWidest = 400;
constexpr float kSideRoom = 32;  // the corner panel leaves at least this much of the view's width
constexpr float kCorner = 16;    // from the view's right and bottom edges
constexpr float kAboveRoom = 96;  // of the view's height the corner panel never takes

}  // namespace

void HomeView::layoutWhatsNew(const kit::Painter& p) {
  kit::NewsPanel& panel = whatsNew.panel;
  panel.sheet = width < kNarrowBelow;
  if (panel.sheet) {
    const float half = std::round(height / 2);
    panel.layout(p, 0, height - half, width, half);
  } else {
    const float w = std::min(kWidest, width - kSideRoom);
    const float most = height - kAboveRoom;
    const float h = panel.height(p, w, most);
    panel.layout(p, width - kCorner - w, height - kCorner - h, w, most);
  }
  const float* f = panel.frame;
  const int32_t container = control(-1, kFrameLayer, kRoleDialog, kPanelType, 0, "whats-new", kit::whatsNewWord(),
                                    f[0], f[1], f[2], f[3], false, 0, kActionPress);
  for (const kit::NewsHit& hit : panel.hits) {
    const auto kind = static_cast<uint32_t>(hit.kind);
    control(container, hit.inBody ? kBodyLayer : kFrameLayer, kRoleButton, kControlType,
            kind << kKindShift | hit.index, news::WhatsNew::targetKey(kind, hit.index),
            whatsNew.targetName(kind, hit.index), hit.x0, hit.y0, hit.x1, hit.y1, false, 0, kActionPress);
  }
}

void HomeView::drawWhatsNew(CommandBuffer& buffer, bool body) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(buffer, *theme, View::platform, density);
  const kit::NewsStateFn states = [this](kit::NewsHitKind kind, uint32_t index) {
    const uint32_t value = static_cast<uint32_t>(kind) << kKindShift | index;
    for (uint32_t i = 0; i < targets.count; ++i) {
      const Target& t = targets.targets[i];
      if (t.data[0] == kControlType && t.data[1] == value) return stateOf(t);
    }
    return kit::State{};
  };
  if (body) {
    whatsNew.panel.drawBody(p, states);
  } else {
    whatsNew.panel.drawFrame(p, states);
  }
}

void HomeView::buildWhatsNew(uint64_t base) {
  const uint64_t content = whatsNew.key();
  for (const uint32_t layer : {kFrameLayer, kBodyLayer}) {
    uint64_t key = base;
    hashBytes(&key, &content, 8);
    const uint64_t interaction = interactionKey(layer);
    hashBytes(&key, &interaction, 8);
    hashBytes(&key, &dark, 1);
    const float* b = whatsNew.panel.body;
    const float bodyClip[4] = {b[0], b[1], b[2] - b[0], b[3] - b[1]};
    bool fresh = false;
    CommandBuffer& buffer = retained(layer, key, 0, layer == kBodyLayer ? bodyClip : nullptr, &fresh);
    if (fresh) drawWhatsNew(buffer, layer == kBodyLayer);
  }
}

}  // namespace tvu::home
