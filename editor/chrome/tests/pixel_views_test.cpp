// The window's hand-off to the sprite view: the registered perform reaches a
// sprite view's export command and leaves other views alone.
#include <gtest/gtest.h>

#include <memory>

#include "editor/chrome/pane_services.h"
#include "editor/chrome/pixel_views.h"
#include "editor/pixel/sprite_view.h"

namespace tvu {
namespace {

TEST(PixelPaneServices, PerformOpensTheSpriteExportSheet) {
  const PaneServices kept = paneServices();
  registerPixelPaneServices();
  std::unique_ptr<View> sprite(makePixelEditorView(pixel::kSpriteViewKind));
  ASSERT_NE(sprite, nullptr);
  sprite->init(pixel::kSpriteViewKind, nullptr);
  sprite->setSize(800, 600);
  EXPECT_FALSE(paneServices().spritePerform(*sprite, "file.save"));
  EXPECT_TRUE(paneServices().spritePerform(*sprite, "file.export-sprite"));
  EXPECT_TRUE(static_cast<pixel::SpriteView&>(*sprite).exportSheet.open);

  std::unique_ptr<View> other(makePixelEditorView(pixel::kSpriteViewKind));
  other->init(pixel::kSpriteViewKind + 1, nullptr);  // a view of another kind
  EXPECT_FALSE(paneServices().spritePerform(*other, "file.export-sprite"));
  EXPECT_FALSE(static_cast<pixel::SpriteView&>(*other).exportSheet.open);
  setPaneServices(kept);
}

}  // namespace
}  // namespace tvu
