// The sprite resize sheet: opening rules, the aspect lock, presets, typed
// sizes, keys while open, and applying as one resize of the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::click;
using testing::hasLayer;
using testing::keyDown;
using testing::layerTexts;
using testing::shown;
using testing::spriteView;
using testing::tagged;
using testing::targetNamed;
using testing::targetsTagged;

// A floating paste has to settle before the sheet opens, so the resize command commits it and the
// sheet then starts from the picture's own 16 by 16. The second view covers the refusal: while a
// stroke is active, openResize leaves the sheet closed, so the picture cannot change size under a
// half-drawn stroke.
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

// The ratio comes from the 20 by 10 picture. Width 7 asks for height 3.5 and gets 3, and width 1
// asks for 0.5 and is raised to 1, since a side never reaches 0 here. Height 1000 asks for width
// 2000, which stops at 1024 while the height stays 1000, so the limit wins over the ratio.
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
      // The last argument tells which side was typed. The other side is passed at its current
      // value and is worked out afresh while the lock is on.
      view->setResizeSize(c.typed, view->resizeSheet.height, true);
    } else {
      view->setResizeSize(view->resizeSheet.width, c.typed, false);
    }
    EXPECT_EQ(view->resizeSheet.width, c.width);
    EXPECT_EQ(view->resizeSheet.height, c.height);
  }
}

// Turning the lock on corrects a size that is already out of proportion, keeping the width and
// deriving the height from the picture: 30 * 10 / 20 = 15. A preset is square and ignores the
// lock; following it would have made 64 by 32.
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
  // Text that is not a plain number ("12px", "-5", "") leaves the width at 20. Spaces around a
  // number are dropped, 0 is raised to 1, and large values stop at 1024, including one with too
  // many digits for an int32_t.
  const Case cases[] = {{"12px", 20}, {"9999", 1024}, {"99999999999999999999", 1024}, {"-5", 20},
                        {" 40 ", 40}, {"0", 1},       {"", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto view = shown(20, 10);
    view->openResize();
    // The kind is set by hand instead of activating the width field, so that the ended text is
    // taken as a width.
    view->fieldKind = kFieldResizeWidth;
    view->fieldEnded(c.text, kFieldReturn);
    EXPECT_EQ(view->resizeSheet.width, c.width);
  }
  // Reading has a cap of its own: "9999" comes back as 4096, and the limit of 1024 seen above is
  // applied later by the sheet.
  int32_t value = 0;
  ASSERT_TRUE(readResizeNumber("9999", &value));
  EXPECT_EQ(value, 4096);
}

TEST(SpriteResizeSheet, TheResizeButtonFollowsEachKeystroke) {
  auto view = shown(20, 10);
  view->openResize();
  view->resizeSheet.keepRatio = true;
  // The flag belongs to the targets of the last build, so a frame is built before looking. A
  // missing button has already failed the expectation, and returning true then avoids reading
  // through null.
  const auto applyOff = [&view] {
    view->buildFrame(1.0);
    const Target* apply = targetNamed(*view, "sprite.resize.apply");
    EXPECT_NE(apply, nullptr);
    return apply == nullptr || (apply->flags & kTargetDisabled) != 0;
  };
  EXPECT_TRUE(applyOff()) << "the size the picture has";
  view->resizeActivate(tagged(kTagResizeWidth));
  ASSERT_EQ(view->fieldKind, kFieldResizeWidth);
  // Typing changes the size before the field ends: 4 gives a height of 2 at once, and the button
  // comes on because 4 by 2 differs from the picture.
  view->fieldTyped("4", 1);
  EXPECT_EQ(view->resizeSheet.width, 4);
  EXPECT_EQ(view->resizeSheet.height, 2);
  EXPECT_FALSE(applyOff()) << "the field is still open";
  view->fieldTyped("40", 2);
  EXPECT_EQ(view->resizeSheet.height, 20) << "the lock follows the whole number";
  view->fieldTyped("", 0);
  EXPECT_TRUE(applyOff()) << "no size";
  view->fieldTyped("40", 2);
  // Cancelling discards what the keystrokes had already set, although the text handed over still
  // says 40. Back at 20 by 10 the size equals the picture's, which turns the button off again.
  view->fieldEnded("40", kFieldCancelled);
  EXPECT_EQ(view->resizeSheet.width, 20) << "a cancelled field keeps the size it opened on";
  EXPECT_TRUE(applyOff());
}

TEST(SpriteResizeSheet, ReturnAppliesUnlessOnCancelAndEscapeCloses) {
  auto view = shown(20, 10);
  view->openResize();
  view->resizeActivate(tagged(kTagResizePreset, 8));
  // Return obeys a focused Cancel: the sheet closes and the picture stays 20 wide although the
  // preset had asked for 8.
  view->focusId = targetId("sprite.resize.cancel");
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->resizeSheet.open);
  EXPECT_EQ(view->doc.image.width, 20);

  view->openResize();
  view->resizeActivate(tagged(kTagResizePreset, 8));
  view->resizeActivate(tagged(kTagResizeMode, 1));
  // With the focus on a control other than Cancel, Return applies the size.
  view->focusId = targetId("sprite.resize.lock");
  const uint32_t generation = view->doc.generation;
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->resizeSheet.open);
  EXPECT_EQ(view->doc.image.width, 8);
  EXPECT_EQ(view->doc.image.height, 8);
  // The resize counts as one change of the document, so the generation moves by exactly one from
  // the value read just before the key.
  EXPECT_EQ(view->doc.generation, generation + 1);
  EXPECT_EQ(view->zoom, 0);

  view->openResize();
  EXPECT_TRUE(view->event(keyDown(TVU_KEY_ESCAPE)));
  EXPECT_FALSE(view->resizeSheet.open);
}

TEST(SpriteResizeSheet, TakesEveryPointerEventWhileOpenAndAnUnchangedSizeDoesNotApply) {
  auto view = shown(20, 10);
  view->openResize();
  // The press lies inside the 800 wide view. The sheet must report it as handled and start no
  // stroke, or drawing would go on behind it.
  TVUEvent press{};
  press.kind = TVU_EVENT_PRESS;
  press.x = 400;
  press.y = 300;
  EXPECT_TRUE(view->event(press));
  EXPECT_FALSE(view->stroke.active);
  view->resizeActivate(tagged(kTagResizeApply));
  EXPECT_TRUE(view->resizeSheet.open);  // the same size cannot apply
}

TEST(SpriteResizeSheet, CardIsModalAndOnlyItsTargetsAct) {
  auto view = shown(20, 10);
  view->command(TVU_PIXEL_RESIZE);
  view->build(2);
  const Target* sheet = targetNamed(*view, "sprite.resize");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->flags & kTargetModal);
  // Everything laid out before the sheet is out of reach, even the bar's buttons.
  for (const char* other : {"sprite.settings", "sprite.grid", "pane.more"}) {
    const Target* t = targetNamed(*view, other);
    ASSERT_NE(t, nullptr) << other;
    EXPECT_EQ(t->actions, 0u) << other;
  }
  const Target* apply = targetNamed(*view, "sprite.resize.apply");
  ASSERT_NE(apply, nullptr);
  EXPECT_TRUE(apply->flags & kTargetDisabled);  // the size entered is still the picture's

  // A click outside the card reaches nothing under the scrim.
  const Target* grid = targetNamed(*view, "sprite.grid");
  // The state is noted before the click because the sheet keeps the grid's target in the list,
  // with its actions taken away; a click that got through would flip this value.
  const bool gridOn = view->doc.gridEnabled;
  click(*view, *grid);
  EXPECT_EQ(view->doc.gridEnabled, gridOn);
  EXPECT_TRUE(view->resizeSheet.open);

  // Clicks on the card work through the hit test: a preset, the Scale segment, Resize.
  click(*view, *targetNamed(*view, "sprite.resize.preset.32"));
  EXPECT_EQ(view->resizeSheet.width, 32);
  // Clicks change the sheet, but selected and disabled flags are written during a build. Without
  // this one the lookups below would see the state before the preset was chosen.
  view->build(3);
  EXPECT_TRUE(targetNamed(*view, "sprite.resize.preset.32")->flags & kTargetSelected);
  EXPECT_FALSE(targetNamed(*view, "sprite.resize.apply")->flags & kTargetDisabled);
  click(*view, *targetNamed(*view, "sprite.resize.scale"));
  EXPECT_EQ(view->resizeSheet.mode, 1);
  view->build(4);
  click(*view, *targetNamed(*view, "sprite.resize.apply"));
  EXPECT_FALSE(view->resizeSheet.open);
  EXPECT_EQ(view->doc.image.width, 32);
  // Closing takes effect on the targets at the next build, which drops the sheet's own and gives
  // the bar's buttons their actions back.
  view->build(5);
  EXPECT_EQ(targetNamed(*view, "sprite.resize"), nullptr);
  EXPECT_NE(targetNamed(*view, "sprite.grid")->actions, 0u);
}

TEST(SpriteResizeSheet, ScaleModeHasNoAnchorsAndItsButtonsMoveUp) {
  auto view = shown(20, 10);
  view->openResize();
  view->build(2);
  EXPECT_EQ(targetsTagged(*view, kTagResizeAnchor).size(), 9u);
  const Target* centre = targetNamed(*view, "sprite.resize.anchor.centre");
  ASSERT_NE(centre, nullptr);
  // The nine anchors are numbered from 0, so the middle one is 4.
  EXPECT_EQ(centre->data[1], 4u);
  EXPECT_EQ(view->targets.targets[centre->parent].id, targetId("sprite.resize.anchor"));
  // The top is measured from the card's top edge, not the view's, because a card of another height
  // may sit elsewhere in the view. The comparison in Scale mode then shows the buttons moving
  // within the card.
  const float canvasApplyTop = targetNamed(*view, "sprite.resize.apply")->y0 - view->resizeSheet.card[1];

  view->resizeActivate(tagged(kTagResizeMode, 1));
  view->build(3);
  EXPECT_TRUE(targetsTagged(*view, kTagResizeAnchor).empty());
  EXPECT_EQ(targetNamed(*view, "sprite.resize.anchor"), nullptr);
  EXPECT_LT(targetNamed(*view, "sprite.resize.apply")->y0 - view->resizeSheet.card[1], canvasApplyTop);
  EXPECT_TRUE(targetNamed(*view, "sprite.resize.scale")->flags & kTargetChecked);
  EXPECT_FALSE(targetNamed(*view, "sprite.resize.canvas")->flags & kTargetChecked);
}

TEST(SpriteResizeSheet, CardWidthFollowsNarrowViews) {
  struct Case {
    float viewWidth;
    bool touch;
    float cardWidth;
    bool cancelBelow = false;  // Cancel does not fit left of Resize
  };
  // The card leaves 16 on either side of the view up to a full width of 360, or 420 for touch: 391
  // - 32 = 359, while 392 is the narrowest view with the full 360. At 150 the card is 118 wide,
  // and the two buttons no longer fit in one row.
  const Case cases[] = {{800, false, 360}, {392, false, 360}, {391, false, 359}, {300, false, 268},
                        {452, true, 420},  {451, true, 419},  {150, false, 118, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.viewWidth << (c.touch ? " touch" : ""));
    auto view = shown(20, 10, c.viewWidth, c.touch);
    view->openResize();
    view->build(2);
    const float* card = view->resizeSheet.card;
    EXPECT_EQ(card[2] - card[0], c.cardWidth);
    EXPECT_GE(card[1], 16);
    // The buttons keep to the card's inner edge: Resize flush right, Cancel left of it or below it.
    const Target* apply = targetNamed(*view, "sprite.resize.apply");
    const Target* cancel = targetNamed(*view, "sprite.resize.cancel");
    EXPECT_EQ(apply->x1, card[2] - 20);
    EXPECT_GE(cancel->x0, card[0] + 20);
    EXPECT_LE(cancel->y1 + 20, card[3]);
    EXPECT_EQ(cancel->y0 > apply->y1, c.cancelBelow);
    if (c.cancelBelow) {
      EXPECT_EQ(cancel->x1, apply->x1);
    }
  }
}

TEST(SpriteResizeSheet, DrawsOverTheWholeViewAndBlanksAnOpenField) {
  auto view = shown(20, 10);
  view->openResize();
  const TVUFrame* frame = view->buildFrame(2);
  ASSERT_TRUE(hasLayer(*frame, kLayerResizeSheet));
  const std::vector<TVUCommand> commands = testing::layerCommands(*frame, kLayerResizeSheet);
  ASSERT_FALSE(commands.empty());
  // The first command is a rectangle over the full 800 of the view's width, so the card is drawn
  // on top of the dimming and not under it.
  EXPECT_EQ(commands[0].kind, TVU_CMD_RECT);
  EXPECT_EQ(commands[0].x0, 0);
  EXPECT_EQ(commands[0].x1, 800);
  std::vector<std::string> texts = layerTexts(*frame, kLayerResizeSheet);
  for (const char* expected : {"Resize Image", "Current: 20 \u00D7 10", "Canvas", "Scale", "Cancel", "Resize", "20", "10"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }

  view->resizeActivate(*targetNamed(*view, "sprite.resize.width"));
  EXPECT_EQ(view->fieldKind, kFieldResizeWidth);
  frame = view->buildFrame(3);
  texts = layerTexts(*frame, kLayerResizeSheet);
  // While the width field is open the sheet leaves out its own "20", which would otherwise show
  // beneath the text being edited. The comparison is for whole strings, so the "Current" line does
  // not count as a match.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "20"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "10"), texts.end());
}

}  // namespace
}  // namespace tvu::pixel
