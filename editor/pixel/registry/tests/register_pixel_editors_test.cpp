// The pixel editors' hand-off to the window: their kinds come from the view
// factory, and the registered perform reaches a sprite view's export command
// and leaves other views alone.
#include <gtest/gtest.h>

#include <memory>

#include "editor/window/pane_services.h"
#include "editor/kit/view_factory.h"
#include "editor/pixel/registry/register_pixel_editors.h"
#include "editor/pixel/sprite_view.h"

namespace tvu {
namespace {

TEST(PixelEditorsRegistry, PerformOpensTheSpriteExportSheet) {
  const PaneServices kept = paneServices();
  pixel::registerPixelEditors();
  std::unique_ptr<View> sprite(createView(pixel::kSpriteViewKind));
  ASSERT_NE(sprite, nullptr);
  sprite->init(pixel::kSpriteViewKind, nullptr);
  sprite->setSize(800, 600);
  EXPECT_FALSE(paneServices().spritePerform(*sprite, "file.save"));
  EXPECT_TRUE(paneServices().spritePerform(*sprite, "file.export-sprite"));
  EXPECT_TRUE(static_cast<pixel::SpriteView&>(*sprite).exportSheet.open);

  std::unique_ptr<View> other(createView(pixel::kSpriteViewKind));
  other->init(pixel::kSpriteViewKind + 1, nullptr);  // a view of another kind
  EXPECT_FALSE(paneServices().spritePerform(*other, "file.export-sprite"));
  EXPECT_FALSE(static_cast<pixel::SpriteView&>(*other).exportSheet.open);
  setPaneServices(kept);
}

TEST(PixelEditorsRegistry, MakesTheThreePixelKindsAndNoOther) {
  pixel::registerPixelEditors();
  const struct {
    uint32_t kind;
    bool made;
  } cases[] = {{7, true}, {8, true}, {9, true}, {1, false}, {10, false}};
  for (const auto& c : cases) {
    std::unique_ptr<View> view(createView(c.kind));
    EXPECT_EQ(view != nullptr, c.made) << "kind " << c.kind;
  }
}

}  // namespace
}  // namespace tvu
