// The sprite resize sheet: opening rules, the aspect lock, presets, typed
// sizes, keys while open, and applying as one resize of the document.
#include <gtest/gtest.h>

#include <vector>

#include "editor/chrome/tvu.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::spriteView;

std::unique_ptr<SpriteView> shown(int32_t width, int32_t height) {
  auto view = spriteView(800, 600);
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const std::vector<uint8_t> png = encodePng(words.data(), width, height);
  EXPECT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
  view->build(1);
  return view;
}

Target tagged(uint32_t kind, uint32_t tag = 0) {
  Target t{};
  t.data[0] = kind;
  t.data[1] = tag;
  return t;
}

TVUEvent keyDown(uint32_t key) {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = key;
  return e;
}

TEST(SpriteResizeSheet, OpensOnlyOutsideAStrokeAndCommitsAFloatingPaste) {
  auto view = shown(16, 16);
  view->doc.selectAll();
  view->command(TVU_PIXEL_COPY);
  view->command(TVU_PIXEL_PASTE);
  ASSERT_TRUE(view->doc.floating.pixels);
  view->command(TVU_PIXEL_RESIZE);
  EXPECT_TRUE(view->resizeSheet.open);
  EXPECT_FALSE(view->doc.floating.pixels);
  EXPECT_EQ(view->resizeSheet.width, 16);

  auto drawing = shown(16, 16);
  drawing->stroke.active = true;  // as a press on the canvas leaves it
  drawing->openResize();
  EXPECT_FALSE(drawing->resizeSheet.open);
}

TEST(SpriteResizeSheet, LockKeepsProportions) {
  struct Case {
    const char* what;
    bool widthDrives;
    int32_t typed;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {"width 7", true, 7, 7, 3},
      {"width 1", true, 1, 1, 1},
      {"height 1000", false, 1000, 1024, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = shown(20, 10);
    view->openResize();
    view->resizeSheet.keepRatio = true;
    if (c.widthDrives) {
      view->setResizeSize(c.typed, view->resizeSheet.height, true);
    } else {
      view->setResizeSize(view->resizeSheet.width, c.typed, false);
    }
    EXPECT_EQ(view->resizeSheet.width, c.width);
    EXPECT_EQ(view->resizeSheet.height, c.height);
  }
}

TEST(SpriteResizeSheet, TurningTheLockOnAndPresets) {
  auto view = shown(20, 10);
  view->openResize();
  view->resizeSheet.width = 30;
  view->resizeSheet.height = 30;
  EXPECT_TRUE(view->resizeActivate(tagged(kTagResizeLock)));
  EXPECT_TRUE(view->resizeSheet.keepRatio);
  EXPECT_EQ(view->resizeSheet.height, 15);
  EXPECT_TRUE(view->resizeActivate(tagged(kTagResizePreset, 64)));
  EXPECT_EQ(view->resizeSheet.width, 64);
  EXPECT_EQ(view->resizeSheet.height, 64);
}

TEST(SpriteResizeSheet, TypedWidths) {
  struct Case {
    const char* text;
    int32_t width;  // after the field ends; 20 means ignored
  };
  const Case cases[] = {{"12px", 20}, {"9999", 1024}, {"99999999999999999999", 1024}, {"-5", 20},
                        {" 40 ", 40}, {"0", 1},       {"", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto view = shown(20, 10);
    view->openResize();
    view->fieldKind = kFieldResizeWidth;
    view->fieldEnded(c.text, kFieldReturn);
    EXPECT_EQ(view->resizeSheet.width, c.width);
  }
  int32_t value = 0;
  ASSERT_TRUE(readResizeNumber("9999", &value));
  EXPECT_EQ(value, 4096);
}

TEST(SpriteResizeSheet, ReturnAppliesUnlessOnCancelAndEscapeCloses) {
  auto view = shown(20, 10);
  view->openResize();
  view->resizeActivate(tagged(kTagResizePreset, 8));
  view->focusId = targetId("sprite.resize.cancel");
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->resizeSheet.open);
  EXPECT_EQ(view->doc.image.width, 20);

  view->openResize();
  view->resizeActivate(tagged(kTagResizePreset, 8));
  view->resizeActivate(tagged(kTagResizeMode, 1));
  view->focusId = targetId("sprite.resize.lock");
  const uint32_t generation = view->doc.generation;
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->resizeSheet.open);
  EXPECT_EQ(view->doc.image.width, 8);
  EXPECT_EQ(view->doc.image.height, 8);
  EXPECT_EQ(view->doc.generation, generation + 1);
  EXPECT_EQ(view->zoom, 0);

  view->openResize();
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(view->resizeSheet.open);
}

TEST(SpriteResizeSheet, TakesEveryPointerEventWhileOpenAndAnUnchangedSizeDoesNotApply) {
  auto view = shown(20, 10);
  view->openResize();
  TVUEvent press{};
  press.kind = TVU_EVENT_PRESS;
  press.x = 400;
  press.y = 300;
  EXPECT_TRUE(view->event(press));
  EXPECT_FALSE(view->stroke.active);
  view->resizeActivate(tagged(kTagResizeApply));
  EXPECT_TRUE(view->resizeSheet.open);  // the same size cannot apply
}

}  // namespace
}  // namespace tvu::pixel
