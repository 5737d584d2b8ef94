// The tilemap resize sheet: opening from the map's size, typed counts read
// and clamped, the anchored apply as one undo step, the keys it takes and
// leaves, presses outside it swallowed, and where the card sits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::atCell;
using testing::keyEvent;
using testing::layerTexts;
using testing::mapText;
using testing::targetNamed;
using testing::tilemapView;

// Opens the resize sheet through its menu item over a map of the given size and then drives it by
// fields, keys and presses. The sheet keeps its pending counts in view->resize, and the document's
// size changes only when they are applied. Frames must be built before the menu item is chosen and
// again after it, since tests find the sheet's buttons and fields by name among the laid out
// targets. EXPECT is used in here because gtest's fatal ASSERT needs a function that returns void.
std::unique_ptr<TilemapView> sheetOver(int rows, int columns, float width = 900, float height = 700,
                                       bool touchScreen = false) {
  auto view = tilemapView(width, height, touchScreen);
  const std::string text = mapText(rows, columns);
  EXPECT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  view->buildFrame(1);
  view->menuChosen(tilemap::kMenuResize);
  view->buildFrame(2);
  return view;
}

// Types the text into the count field as the host's field would.
void typeInto(TilemapView& view, const char* field, const char* text, uint32_t how = kFieldReturn) {
  const Target* t = targetNamed(view, field);
  ASSERT_NE(t, nullptr) << field;
  view.activate(*t, 1);
  // A serial of 0 would mean that no field was opened. The same serial goes to fieldEnd, which
  // ends that field.
  ASSERT_NE(view.fieldSerial, 0u);
  view.fieldEnd(view.fieldSerial, text, how);
  // Laid out again so that the caller sees the Resize button as the new count leaves it.
  view.buildFrame(3);
}

TEST(TilemapResizeSheet, OpensOnTheMapsSizeWithResizeDisabled) {
  auto view = sheetOver(12, 20);
  const TVUFrame* frame = view->buildFrame(3);
  const std::vector<std::string> texts = layerTexts(*frame, tilemap::kLayerSheet);
  // The map was asked for as rows, then columns, but the sheet names the columns first.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Now 20 \u00D7 12 cells of 16 px"), texts.end());
  const Target* columns = targetNamed(*view, "tilemap.resize.columns");
  const Target* rows = targetNamed(*view, "tilemap.resize.rows");
  ASSERT_NE(columns, nullptr);
  ASSERT_NE(rows, nullptr);
  EXPECT_STREQ(view->targets.text(columns->value), "20");
  EXPECT_STREQ(view->targets.text(rows->value), "12");
  EXPECT_NE(targetNamed(*view, "tilemap.resize.anchor.topLeft")->flags & kTargetChecked, 0u);
  // Resize is disabled because the counts still equal the map's own.
  EXPECT_NE(targetNamed(*view, "tilemap.resize.apply")->flags & kTargetDisabled, 0u);
  EXPECT_TRUE(testing::hasLayer(*frame, kLayerChecker)) << "the map stays drawn behind the scrim";
  EXPECT_TRUE(testing::hasLayer(*frame, tilemap::kLayerMarks));
}

TEST(TilemapResizeSheet, TypedCountsAreReadAndClamped) {
  struct Case {
    const char* text;
    uint32_t how;
    int columns;
  };
  // A leading number is enough, so "12 rows" gives 12, and blanks and a plus sign are accepted.
  // Results are held between 1 and 256, and the twenty digit number ends at 256 too instead of
  // overflowing. Text without a number, empty text and a cancelled field keep the 20.
  for (const Case c : {Case{"300", kFieldReturn, 256}, Case{"0", kFieldReturn, 1}, Case{"-4", kFieldReturn, 1},
                       Case{"12 rows", kFieldReturn, 12}, Case{"  +7", kFieldLeft, 7}, Case{"rows", kFieldReturn, 20},
                       Case{"", kFieldReturn, 20}, Case{"99", kFieldCancelled, 20},
                       Case{"99999999999999999999", kFieldReturn, 256}}) {
    // A new sheet for each case, so no count carries over from the one before.
    auto view = sheetOver(12, 20);
    typeInto(*view, "tilemap.resize.columns", c.text, c.how);
    EXPECT_EQ(view->resize.columns, c.columns) << "\"" << c.text << "\"";
    EXPECT_EQ(view->resize.rows, 12);
  }
  auto view = sheetOver(12, 20);
  typeInto(*view, "tilemap.resize.rows", "30", kFieldLeft);
  EXPECT_EQ(view->resize.rows, 30);
  EXPECT_EQ(targetNamed(*view, "tilemap.resize.apply")->flags & kTargetDisabled, 0u);
}

// The Resize button follows each keystroke in a count's field, and Return
// there resizes as Return in the sheet does.
TEST(TilemapResizeSheet, ACountFollowsEachKeystrokeAndReturnResizes) {
  auto view = sheetOver(12, 20);
  view->activate(*targetNamed(*view, "tilemap.resize.columns"), 1);
  ASSERT_NE(view->fieldSerial, 0u);
  // Builds a frame before reading the flag, because the disabled state is set when the targets are
  // laid out.
  const auto applyOff = [&] {
    view->buildFrame(4);
    return (targetNamed(*view, "tilemap.resize.apply")->flags & kTargetDisabled) != 0;
  };
  // On the way to 30 the text also passes through the map's own 20, where the button goes off
  // again; it is off for the empty field too.
  const struct {
    const char* typed;
    bool off;
  } keystrokes[] = {{"2", false}, {"20", true}, {"", true}, {"3", false}, {"30", false}};
  for (const auto& k : keystrokes) {
    view->fieldTyped(k.typed, static_cast<uint32_t>(std::string(k.typed).size()));
    EXPECT_EQ(applyOff(), k.off) << "\"" << k.typed << "\"";
  }
  // 30 differs from the map's 20, so ending the field with Return also applies the sheet and
  // closes it.
  view->fieldEnd(view->fieldSerial, "30", kFieldReturn);
  EXPECT_FALSE(view->resize.open);
  EXPECT_EQ(view->document.columns, 30);
  EXPECT_EQ(view->document.rows, 12);

  // Return on the count the map has already closes nothing and resizes nothing.
  view->menuChosen(tilemap::kMenuResize);
  view->buildFrame(5);
  typeInto(*view, "tilemap.resize.rows", "12");
  EXPECT_TRUE(view->resize.open);
  EXPECT_EQ(view->document.rows, 12);
}

TEST(TilemapResizeSheet, TheCentreAnchorKeepsTheMiddleAndOneUndoRestores) {
  auto view = sheetOver(20, 20);
  TilemapDoc& d = view->document;
  for (int r = 0; r < 20; ++r) {
    // Each cell holds its own column and row modulo 8 as its tile, so a cell shows where it came
    // from.
    for (int c = 0; c < 20; ++c) d.setCell(r, c, c % 8, r % 8, 0);
  }
  const std::string before = d.json();
  // Leaving the field, unlike Return, stores the count without applying, so the rows and the
  // anchor can still be set.
  typeInto(*view, "tilemap.resize.columns", "10", kFieldLeft);
  typeInto(*view, "tilemap.resize.rows", "10", kFieldLeft);
  view->activate(*targetNamed(*view, "tilemap.resize.anchor.center"), 1);
  view->buildFrame(4);
  view->activate(*targetNamed(*view, "tilemap.resize.apply"), 1);
  EXPECT_FALSE(view->resize.open);
  ASSERT_EQ(d.rows, 10);
  ASSERT_EQ(d.columns, 10);
  // Going from 20 to 10 around the centre drops 5 on each side, so the new (0, 0) is the old (5,
  // 5), and 5 % 8 is 5.
  EXPECT_EQ(d.cellAt(0, 0).tileX, 5) << "column 5 of the old map is the new first";
  EXPECT_EQ(d.cellAt(0, 0).tileY, 5);
  // Command 0 acts as undo here, and a single one brings back both the size and the cells cut off.
  view->command(0);
  EXPECT_EQ(d.json(), before);
}

TEST(TilemapResizeSheet, KeysWhileOpen) {
  auto view = sheetOver(12, 20);
  // A host field open: Escape and Return belong to it.
  view->activate(*targetNamed(*view, "tilemap.resize.columns"), 1);
  ASSERT_NE(view->fieldSerial, 0u);
  // Set directly so that the sheet has something to apply: if Return got past the open field, the
  // map would become 30 columns wide.
  view->resize.columns = 30;
  view->event(keyEvent(TVU_KEY_ESCAPE));
  view->event(keyEvent(TVU_KEY_RETURN));
  EXPECT_TRUE(view->resize.open);
  EXPECT_EQ(view->document.columns, 20);
  view->fieldEnd(view->fieldSerial, "30", kFieldLeft);

  // Return with Cancel focused is Cancel's.
  view->buildFrame(3);
  // The focus is set by id. Columns stay pending at 30, so the map keeping its 20 shows that
  // Return cancelled instead of applying.
  view->focusId = targetId("tilemap.resize.cancel");
  view->event(keyEvent(TVU_KEY_RETURN));
  EXPECT_FALSE(view->resize.open);
  EXPECT_EQ(view->document.columns, 20);

  // Return with nothing focused applies; Escape closes.
  view->menuChosen(tilemap::kMenuResize);
  view->buildFrame(4);
  // A changed count is needed here, since Return on the map's own size does not close the sheet.
  view->resize.rows = 5;
  view->event(keyEvent(TVU_KEY_RETURN));
  EXPECT_FALSE(view->resize.open);
  EXPECT_EQ(view->document.rows, 5);
  view->menuChosen(tilemap::kMenuResize);
  view->event(keyEvent(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view->resize.open);
}

TEST(TilemapResizeSheet, PressesOutsideTheCardDoNothing) {
  auto view = sheetOver(12, 20);
  // The press lands on a cell of the map behind the sheet; no stroke may start and the cell stays
  // empty.
  view->event(atCell(*view, TVU_EVENT_PRESS, 0, 0));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 0, 0));
  EXPECT_FALSE(view->busy());
  EXPECT_FALSE(view->document.cellAt(0, 0).filled);
  // The eraser's target is still laid out while the sheet is open, so the press at its middle hits
  // a real button and must still leave the pencil chosen.
  const Target* eraser = targetNamed(*view, "tilemap.tool.Eraser");
  ASSERT_NE(eraser, nullptr);
  TVUEvent press{};
  press.kind = TVU_EVENT_PRESS;
  press.clicks = 1;
  press.x = (eraser->x0 + eraser->x1) / 2;
  press.y = (eraser->y0 + eraser->y1) / 2;
  view->event(press);
  press.kind = TVU_EVENT_RELEASE;
  view->event(press);
  EXPECT_EQ(view->document.tool, kToolPencil);
}

TEST(TilemapResizeSheet, TheCardIsCentredOnTheCanvasAndKeepsItsTop) {
  for (const bool touchScreen : {false, true}) {
    auto view = sheetOver(12, 20, 900, 700, touchScreen);
    const float* r = view->resize.rect;
    // The rect is left, top, right, bottom, so this is the card's height, which is larger on a
    // touch screen.
    EXPECT_EQ(r[3] - r[1], touchScreen ? 366 : 284);
    EXPECT_NEAR((r[0] + r[2]) / 2, (view->canvasArea[0] + view->canvasArea[2]) / 2, 1);
  }
  // In a window this small the card cannot fit. Its top stays 8 below the canvas area's top
  // instead of being centred out of view, while its sides may reach past the canvas.
  auto cramped = sheetOver(12, 20, 420, 200);
  const float* r = cramped->resize.rect;
  EXPECT_EQ(r[1], cramped->canvasArea[1] + 8);
  EXPECT_LT(r[0], cramped->canvasArea[0]) << "wider than the canvas area, it reaches past both sides";
  EXPECT_GT(r[2], cramped->canvasArea[2]);
}

}  // namespace
}  // namespace tvu::pixel
