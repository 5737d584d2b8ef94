// The sprite and tile map views in the room a window gives them: at the least size
// they ask for they keep a canvas to work on beside their tools and side panel;
// narrower still, the side panel gives way to the tools; and in the bar the asset's
// chip and the size note stop before the bar's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

constexpr float kFixedByte = 7;  // the fixed metrics' width of a byte
constexpr float kCanvasLeast = 120;

struct Fitted {
  std::unique_ptr<SpriteView> sprite;
  std::unique_ptr<TilemapView> map;
  PixelPane* view = nullptr;
  const float* strip;  // the tool strip
  const float* side;   // the side panel
};

// A sprite or a tile map view shown in a window's pane of that size.
Fitted fitted(bool tilemap, float width, float height, const char* asset) {
  Fitted f;
  if (tilemap) {
    auto view = testing::tilemapView(width, height);
    view->inPane = 1;
    const std::string text = testing::mapText(20, 11);
    EXPECT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
    const std::vector<uint8_t> png = testing::tilesetPng(32, 16);
    EXPECT_TRUE(view->setTilesetPicture(png.data(), static_cast<uint32_t>(png.size())));
    f.strip = view->stripRect;
    f.side = view->sideRect;
    f.view = view.get();
    f.map = std::move(view);
  } else {
    auto view = testing::spriteView(width, height);
    view->inPane = 1;
    std::vector<uint32_t> words(32 * 16, 0);
    const std::vector<uint8_t> png = encodePng(words.data(), 32, 16);
    EXPECT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
    f.strip = view->stripArea;
    f.side = view->sideArea;
    f.view = view.get();
    f.sprite = std::move(view);
  }
  f.view->assetName = asset;
  f.view->buildFrame(1);
  return f;
}

const char* kindName(bool tilemap) { return tilemap ? "tile map" : "sprite"; }

TEST(PaneFit, AtItsLeastSizeAnEditorKeepsACanvasBesideItsToolsAndSidePanel) {
  for (const bool tilemap : {false, true}) {
    const Fitted probe = fitted(tilemap, 900, 900, "tiles");
    const float w = probe.view->leastWidth();
    const float h = probe.view->leastHeight();
    const Fitted f = fitted(tilemap, w, h, "tiles");
    const float* canvas = f.view->canvasArea;
    EXPECT_GE(canvas[2] - canvas[0], kCanvasLeast) << kindName(tilemap) << " at " << w << " x " << h;
    EXPECT_GE(canvas[3] - canvas[1], kCanvasLeast) << kindName(tilemap) << " at " << w << " x " << h;
    EXPECT_LE(f.strip[2], canvas[0]) << kindName(tilemap);
    EXPECT_LE(canvas[2], f.side[0]) << kindName(tilemap);
    EXPECT_LE(f.strip[3], h) << kindName(tilemap) << ": every tool stands in the pane";
  }
}

TEST(PaneFit, NarrowerThanThatTheSidePanelGivesWayToTheTools) {
  for (const bool tilemap : {false, true}) {
    for (const float width : {120.0f, 200.0f, 260.0f}) {
      const Fitted f = fitted(tilemap, width, 600, "tiles");
      EXPECT_GE(f.side[0], f.strip[2]) << kindName(tilemap) << " " << width << " wide";
      EXPECT_GE(f.view->canvasArea[2], f.view->canvasArea[0]) << kindName(tilemap) << " " << width << " wide";
    }
  }
}

// Each text of the bar lies inside one of its controls (a label) or clear of all of them.
TEST(PaneFit, TheBarsChipAndNoteStopBeforeItsButtons) {
  for (const bool tilemap : {false, true}) {
    for (const float width : {240.0f, 330.0f}) {
      for (const char* asset : {"tiles", "a-rather-long-name-for-a-picture"}) {
        const Fitted f = fitted(tilemap, width, 600, asset);
        const PixelPane& view = *f.view;
        std::vector<const Target*> controls;
        for (uint32_t i = 0; i < view.targets.count; ++i) {
          const Target& t = view.targets.targets[i];
          if (t.y1 <= view.barHeight && t.role != kRoleGroup) controls.push_back(&t);
        }
        ASSERT_FALSE(controls.empty());
        uint32_t texts = 0;
        for (const TVUCommand& c : testing::layerCommands(view.frame, kLayerBar)) {
          if (c.kind != TVU_CMD_TEXT) continue;
          const float w = kFixedByte * static_cast<float>(c.text_length);
          float left = c.x0;
          if ((c.flags & TVU_TEXT_CENTER) != 0) left -= w / 2;
          if ((c.flags & TVU_TEXT_END) != 0) left -= w;
          float right = left + w;
          if ((c.flags & TVU_CLIP_END) != 0) right = std::min(right, c.x1);
          ++texts;
          for (const Target* t : controls) {
            const bool inside = left >= t->x0 && right <= t->x1;
            const bool clear = right <= t->x0 || left >= t->x1;
            EXPECT_TRUE(inside || clear) << kindName(tilemap) << " " << width << " wide, " << asset << ": a text from "
                                         << left << " to " << right << " runs into "
                                         << view.targets.text(t->name);
          }
        }
        EXPECT_GE(texts, 1u) << "the chip is drawn";
      }
    }
  }
}

}  // namespace
}  // namespace tvu::pixel
