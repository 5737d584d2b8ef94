// The font view's editing and input: the selection that follows the glyphs and
// moves through the grid, strokes that paint only inside the glyph and become
// one step, the panel's settings and steppers, imports of a source font and the
// document helpers the host saves through.
#include <gtest/gtest.h>

#include "editor/pixel/tests/font_view_fixture.h"
#include "editor/project/document_views.h"

namespace tvu::font {
namespace {

using testing::atPixel;
using testing::fontJson;
using testing::atlasPng;
using testing::key;
using testing::press;

using testing::kWhite;

// Space, "A" and "B" in a 16 x 16 atlas.
std::map<uint32_t, GlyphInfo> threeGlyphs(int32_t aXoff = 0, int32_t aAdvance = 5) {
  // An entry reads x, y, w, h, xoff, yoff, advance. A therefore covers columns 4 to 7 and rows 4
  // to 8 of the atlas, and B starts at column 10. The painting tests pick their coordinates from
  // A's box, so moving it breaks them.
  return {{32, {0, 0, 2, 2, 0, 0, 3}}, {65, {4, 4, 4, 5, aXoff, 1, aAdvance}}, {66, {10, 4, 4, 5, 0, 1, 5}}};
}

// The white list names atlas pixels that start out white. The build after the load lays the view
// out for the new font, which has to happen before a test presses a control or a pixel; tests that
// press a control again build once more first.
testing::ViewBox shownFont(const std::map<uint32_t, GlyphInfo>& glyphs,
                           const std::vector<std::pair<int32_t, int32_t>>& white = {}) {
  testing::ViewBox box = testing::fontView();
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void. A
  // failed load is reported and the test goes on.
  EXPECT_TRUE(testing::load(box, fontJson(glyphs), atlasPng(16, white)));
  box.view->build(0);
  return box;
}

// A view starts on 65, the letter A, before a font is loaded. A load keeps the selection if the
// new font has that glyph and otherwise moves it; a font without glyphs leaves it at 65.
TEST(FontViewSelection, FollowsTheGlyphsOfALoadedFont) {
  testing::ViewBox box = testing::fontView();
  EXPECT_EQ(box.view->selected, 65u);
  ASSERT_TRUE(testing::load(box, fontJson({{66, {0, 0, 2, 2, 0, 0, 3}}, {32, {4, 0, 2, 2, 0, 0, 3}}}), atlasPng(16)));
  EXPECT_EQ(box.view->selected, 32u) << "without an A, the smallest code point";
  // This font has an A again, but 32 is in it too, so the reload does not jump back to A.
  ASSERT_TRUE(testing::load(box, fontJson(threeGlyphs()), atlasPng(16)));
  EXPECT_EQ(box.view->selected, 32u) << "a glyph that still exists stays selected";

  testing::ViewBox empty = testing::fontView();
  ASSERT_TRUE(testing::load(empty, fontJson({}), atlasPng(16)));
  EXPECT_EQ(empty.view->selected, 65u);
}

TEST(FontViewSelection, ArrowsMoveThroughTheGrid) {
  std::map<uint32_t, GlyphInfo> glyphs;
  // The glyphs run from 33 to 62, sixteen to an atlas row: 33 sits at (0, 0), 49 at (0, 1) and 62
  // at (13, 1). A is not among them, so the selection starts at 33.
  for (uint32_t c = 33; c < 63; ++c) {
    const auto n = static_cast<int32_t>(c - 33);
    glyphs[c] = {n % 16, n / 16, 1, 1, 0, 0, 2};
  }
  testing::ViewBox box = shownFont(glyphs);
  FontView& v = *box.view;
  ASSERT_EQ(v.selected, 33u);
  ASSERT_GT(v.gridColumns, 1);
  ASSERT_LT(v.gridColumns, 30) << "the grid needs a second row for this test";
  // The moves below depend on the grid's width: 34 + columns has to be a glyph, so at most 62, and
  // 34 + 2 * columns has to lie past the last one. With 16 columns the steps are 34, 50 and then
  // 66, which does not exist.
  const auto columns = static_cast<uint32_t>(v.gridColumns);
  EXPECT_TRUE(v.event(key(TVU_KEY_RIGHT)));
  EXPECT_EQ(v.selected, 34u);
  v.event(key(TVU_KEY_DOWN));
  EXPECT_EQ(v.selected, 34u + columns);
  v.event(key(TVU_KEY_DOWN));
  EXPECT_EQ(v.selected, 34u + columns) << "a move past the last row does nothing";
  // Left then Up retrace the way from 34 + columns through 33 + columns to 33. The next Left has
  // no glyph before it and stays there.
  v.event(key(TVU_KEY_LEFT));
  v.event(key(TVU_KEY_UP));
  EXPECT_EQ(v.selected, 33u);
  v.event(key(TVU_KEY_LEFT));
  EXPECT_EQ(v.selected, 33u);
  v.pick(62);
  v.build(0);
  EXPECT_TRUE(v.event(key(TVU_KEY_RIGHT)));
  EXPECT_EQ(v.selected, 62u) << "right on the last glyph does nothing";
}

TEST(FontViewPainting, ADragPaintsOnlyInsideTheGlyphAndBecomesOneStep) {
  testing::ViewBox box = shownFont(threeGlyphs());
  FontView& v = *box.view;
  ASSERT_EQ(v.selected, 65u);
  const int32_t generation = v.document.generation;
  // The press lands left of A, whose columns start at 4, and still starts the stroke. Painting is
  // clipped to the glyph, so column 3 stays clear while 4 to 6 turn white.
  EXPECT_TRUE(v.event(atPixel(v, TVU_EVENT_PRESS, 1, 6)));
  // One drag event jumps from column 1 to column 6, so the pixels between the two points have to
  // be filled in as well.
  EXPECT_TRUE(v.event(atPixel(v, TVU_EVENT_DRAG, 6, 6)));
  EXPECT_TRUE(documentBusy(&v));
  EXPECT_EQ(v.document.generation, generation) << "a stroke is not a step until it ends";
  EXPECT_EQ(v.document.pixel(3, 6), 0u);
  for (int32_t x = 4; x <= 6; ++x) EXPECT_EQ(v.document.pixel(x, 6), kWhite) << x;
  // The pixels are already painted by now; the release records them as a single undo step and
  // raises the generation by one.
  EXPECT_TRUE(v.event(atPixel(v, TVU_EVENT_RELEASE, 6, 6)));
  EXPECT_FALSE(documentBusy(&v));
  EXPECT_EQ(v.document.undoStack.size(), 1u);
  EXPECT_EQ(v.document.generation, generation + 1);
  // The state reads 1 while there is a step to undo, and 2 once documentEdit with 0 has undone it
  // and it can be redone.
  EXPECT_EQ(documentEditState(&v), 1u);
  for (int32_t x = 4; x <= 6; ++x) EXPECT_EQ(v.document.pixel(x, 6), kWhite) << x;

  EXPECT_TRUE(documentEdit(&v, 0));
  EXPECT_EQ(v.document.pixel(5, 6), 0u);
  EXPECT_EQ(documentEditState(&v), 2u);
}

TEST(FontViewPainting, AClickOnThePencilsColourCommitsNothing) {
  // The pixel at (5, 5) is white before the pencil paints it white, so the stroke ends with the
  // pixels it began with and must not leave an empty undo step.
  testing::ViewBox box = shownFont(threeGlyphs(), {{5, 5}});
  FontView& v = *box.view;
  v.event(atPixel(v, TVU_EVENT_PRESS, 5, 5));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 5, 5));
  EXPECT_TRUE(v.document.undoStack.empty());
  EXPECT_EQ(v.document.pixel(5, 5), kWhite);
}

TEST(FontViewPainting, UndoDuringAStrokePutsItBackThenUndoesTheStepBefore) {
  testing::ViewBox box = shownFont(threeGlyphs());
  FontView& v = *box.view;
  // Puts a step beneath the stroke, so that undoing it can be told apart from merely dropping the
  // stroke.
  ASSERT_TRUE(press(v, "font.line-height.up"));
  ASSERT_EQ(v.document.state.lineHeight, 11);
  v.build(0);
  v.event(atPixel(v, TVU_EVENT_PRESS, 5, 5));
  ASSERT_EQ(v.document.pixel(5, 5), kWhite);
  // A single undo key does two things here: it restores the pixels of the unfinished stroke, then
  // takes the line height from 11 back to 10. The stroke had not become a step, so it cannot be
  // redone.
  EXPECT_TRUE(v.event(key(TVU_KEY_CHARACTER, 'z', TVU_MOD_COMMAND)));
  EXPECT_FALSE(v.stroking);
  EXPECT_EQ(v.document.pixel(5, 5), 0u);
  EXPECT_EQ(v.document.state.lineHeight, 10);
  EXPECT_TRUE(v.document.undoStack.empty());
  EXPECT_EQ(v.document.redoStack.size(), 1u) << "only the line height step, no stroke";
  EXPECT_TRUE(v.event(key(TVU_KEY_CHARACTER, 'Z', TVU_MOD_COMMAND | TVU_MOD_SHIFT)));
  EXPECT_EQ(v.document.state.lineHeight, 11);
}

TEST(FontViewPainting, ACancelledPointerDropsTheStroke) {
  testing::ViewBox box = shownFont(threeGlyphs());
  FontView& v = *box.view;
  v.event(atPixel(v, TVU_EVENT_PRESS, 4, 4));
  // Column 7 is the last one of A, so the stroke covers the glyph's full width, 4 to 7.
  v.event(atPixel(v, TVU_EVENT_DRAG, 7, 4));
  ASSERT_EQ(v.document.pixel(7, 4), kWhite);
  TVUEvent cancel{};
  cancel.kind = 11;
  // Unlike a release, a cancel restores the pixels painted so far and records no step.
  EXPECT_TRUE(v.event(cancel));
  EXPECT_FALSE(documentBusy(&v));
  for (int32_t x = 4; x <= 7; ++x) EXPECT_EQ(v.document.pixel(x, 4), 0u) << x;
  EXPECT_TRUE(v.document.undoStack.empty());
}

TEST(FontViewPainting, TheEraserClearsAndTheKeysChooseTheTool) {
  testing::ViewBox box = shownFont(threeGlyphs(), {{6, 6}});
  FontView& v = *box.view;
  EXPECT_TRUE(v.event(key(TVU_KEY_CHARACTER, 'e')));
  EXPECT_TRUE(v.eraser);
  v.event(key(TVU_KEY_CHARACTER, 'P'));
  EXPECT_TRUE(v.eraser) << "\"P\" is no tool key";
  // The eraser is still chosen after the capital P, so this click clears the white pixel at (6,
  // 6), and that change is one step.
  v.event(atPixel(v, TVU_EVENT_PRESS, 6, 6));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 6, 6));
  EXPECT_EQ(v.document.pixel(6, 6), 0u);
  EXPECT_EQ(v.document.undoStack.size(), 1u);
  EXPECT_TRUE(v.event(key(TVU_KEY_CHARACTER, 'p')));
  EXPECT_FALSE(v.eraser);
  // The flag is set directly so that the capital B has something to switch back; B picks the
  // pencil although a capital P does not.
  v.eraser = true;
  v.event(key(TVU_KEY_CHARACTER, 'B'));
  EXPECT_FALSE(v.eraser);
}

TEST(FontViewSettings, CharacterChipsKeepAtLeastOneSet) {
  testing::ViewBox box = testing::fontView();
  // The last argument is further JSON, hence its leading comma. Starting with two sets lets the
  // first press remove one and the second press meet the last one left.
  ASSERT_TRUE(testing::load(box, fontJson(threeGlyphs(), 16, 10, ",\"characters\":[\"ascii\",\"latin_extended\"]"),
                            atlasPng(16)));
  FontView& v = *box.view;
  v.build(0);
  ASSERT_TRUE(press(v, "font.characters.latin_extended"));
  EXPECT_EQ(v.document.state.characters, std::vector<std::string>{"ascii"});
  EXPECT_EQ(v.document.undoStack.size(), 1u);
  v.build(0);
  ASSERT_TRUE(press(v, "font.characters.ascii"));
  EXPECT_EQ(v.document.state.characters, std::vector<std::string>{"ascii"});
  EXPECT_EQ(v.document.undoStack.size(), 1u) << "the only set left stays";
  v.build(0);
  ASSERT_TRUE(press(v, "font.characters.from_scripts"));
  EXPECT_EQ(v.document.state.characters, (std::vector<std::string>{"ascii", "from_scripts"}));
}

TEST(FontViewSettings, SteppersCommitOneMetricAndSkipNoChange) {
  // A starts with xoff -2, which shows that the left offset may be negative, and with advance 0,
  // which cannot go lower.
  testing::ViewBox box = shownFont(threeGlyphs(-2, 0));
  FontView& v = *box.view;
  ASSERT_TRUE(press(v, "font.left.up"));
  EXPECT_EQ(v.glyph()->xoff, -1);
  EXPECT_EQ(v.document.undoStack.size(), 1u);
  v.build(0);
  ASSERT_TRUE(press(v, "font.advance.down"));
  EXPECT_EQ(v.glyph()->advance, 0);
  EXPECT_EQ(v.document.undoStack.size(), 1u) << "advance 0 stepped down is no change";
  v.build(0);
  // The press is on the up button, but the decrement action decides the direction: yoff goes from
  // 1 to 0.
  ASSERT_TRUE(press(v, "font.top.up", kActionDecrement));
  EXPECT_EQ(v.glyph()->yoff, 0) << "the decrement action always steps down";
  v.build(0);
  ASSERT_TRUE(press(v, "font.baseline.down"));
  EXPECT_EQ(v.document.state.baseline, 7);
}

TEST(FontViewSettings, SizeWithoutASourceIsOnlyTheNumber) {
  testing::ViewBox box = shownFont(threeGlyphs(), {{5, 5}});
  FontView& v = *box.view;
  // Copies the pixels themselves, not the pointer to them, so the later comparison would notice a
  // change made in place.
  const std::vector<uint32_t> atlas = *v.document.state.pixels;
  const auto glyphs = v.document.state.glyphs;
  v.menuChosen(7);
  EXPECT_EQ(v.document.state.size, 12);
  ASSERT_EQ(v.document.undoStack.size(), 1u);
  // A step is a list of operations; the first one here is a plain number change, with no new atlas
  // or glyphs.
  EXPECT_EQ(v.document.undoStack.back().front().kind, OpKind::number);
  EXPECT_EQ(*v.document.state.pixels, atlas);
  EXPECT_EQ(v.document.state.glyphs, glyphs);
  v.menuChosen(15);
  EXPECT_EQ(v.document.undoStack.size(), 1u) << "no row 15";
}

TEST(FontViewSettings, SizeWithASourceRasterisesAgainAsOneStep) {
  const std::vector<uint8_t> dejavu = testing::readFile(testing::kDejaVuSans);
  ASSERT_FALSE(dejavu.empty());
  testing::ViewBox box = testing::fontView();
  FontView& v = *box.view;
  ASSERT_TRUE(v.importFile("DejaVuSans.ttf", dejavu.data(), dejavu.size()));
  v.build(0);
  const GlyphInfo before = *v.glyph();
  // Counted after the import, so the size change is measured on its own whatever the import left
  // on the stack.
  const size_t steps = v.document.undoStack.size();
  const int32_t oldSize = v.document.state.size;
  v.menuChosen(7);  // 12 px
  EXPECT_EQ(v.document.state.size, 12);
  EXPECT_EQ(v.document.undoStack.size(), steps + 1);
  EXPECT_GT(v.glyph()->h, before.h);
  // One undo has to bring back both the size and the glyph's old metrics, since they were changed
  // in the same step.
  v.undo(false);
  EXPECT_EQ(v.document.state.size, oldSize);
  EXPECT_EQ(*v.glyph(), before);
  v.build(0);
  ASSERT_TRUE(press(v, "font.smooth"));
  EXPECT_TRUE(v.document.state.antialiasing);
}

struct ImportCase {
  const char* name;
  const char* ext;
};

TEST(FontViewImport, TakesTheExtensionFromTheNameInLowerCase) {
  const std::vector<uint8_t> dejavu = testing::readFile(testing::kDejaVuSans);
  ASSERT_FALSE(dejavu.empty());
  // The cases cover an extension in capitals, one in mixed case, and a name with no extension,
  // which falls back to ttf.
  for (const ImportCase& c : {ImportCase{"X.TTF", "ttf"}, ImportCase{"Y.OtF", "otf"}, ImportCase{"plain", "ttf"}}) {
    testing::ViewBox box = testing::fontView();
    box.view->build(0);
    // Any zoom other than 0 would do: the import has to reset it to 0, which stands for fitting
    // the canvas.
    box.view->zoom = 3;
    ASSERT_TRUE(tvu_view_font_import(&box.handle, c.name, dejavu.data(), dejavu.size())) << c.name;
    EXPECT_EQ(box.view->zoom, 0) << "fits the canvas anew";
    EXPECT_STREQ(tvu_view_font_file_ext(&box.handle), c.ext) << c.name;
    // Called with no buffer, the function returns the size of the file; the second call then fills
    // a buffer of that size.
    std::vector<uint8_t> back(tvu_view_font_file(&box.handle, nullptr, 0));
    ASSERT_EQ(back.size(), dejavu.size());
    tvu_view_font_file(&box.handle, back.data(), static_cast<uint32_t>(back.size()));
    EXPECT_EQ(back, dejavu);
    EXPECT_EQ(box.view->document.state.sourceType, "custom");
  }
}

TEST(FontViewImport, AnUnreadableFileChangesNothing) {
  testing::ViewBox box = shownFont(threeGlyphs());
  // The JSON and the generation together show that a failed import neither alters the document nor
  // records a step.
  const std::string json = box.view->document.json();
  const int32_t generation = box.view->document.generation;
  const uint8_t junk[] = {0, 1, 0, 0, 9, 9, 9, 9};
  EXPECT_FALSE(tvu_view_font_import(&box.handle, "bad.ttf", junk, sizeof junk));
  EXPECT_FALSE(tvu_view_font_import(&box.handle, "none.ttf", nullptr, 0));
  EXPECT_EQ(box.view->document.json(), json);
  EXPECT_EQ(box.view->document.generation, generation);
  // The font was loaded without a source file, and the rejected bytes must not be kept as one.
  EXPECT_EQ(tvu_view_font_file(&box.handle, nullptr, 0), 0u);
  EXPECT_STREQ(tvu_view_font_file_ext(&box.handle), "");
}

TEST(FontViewDocument, SiblingsBecomeTheScriptsInNameOrderWithoutAStep) {
  testing::ViewBox box = shownFont(threeGlyphs());
  FontView& v = *box.view;
  const int32_t generation = v.document.generation;
  const std::string b = "x = 'b'";
  const std::string a = "y = 'a'";
  // b.py is handed over before a.py, yet the scripts come out as a, then b: the order follows the
  // names, not the arrival.
  ASSERT_TRUE(documentSibling(&v, "b.py", reinterpret_cast<const uint8_t*>(b.data()), b.size()));
  ASSERT_TRUE(documentSibling(&v, "a.py", reinterpret_cast<const uint8_t*>(a.data()), a.size()));
  EXPECT_EQ(v.document.scripts, (std::vector<std::string>{a, b}));
  // A sibling passed with null data and size 0 is removed from the scripts.
  ASSERT_TRUE(documentSibling(&v, "b.py", nullptr, 0));
  EXPECT_EQ(v.document.scripts, std::vector<std::string>{a});
  EXPECT_EQ(v.document.generation, generation);
  uint32_t reported = 0;
  ASSERT_TRUE(documentGeneration(&v, &reported));
  EXPECT_EQ(reported, static_cast<uint32_t>(generation));
  EXPECT_FALSE(documentEdit(&v, 0)) << "nothing to undo";
}

}  // namespace
}  // namespace tvu::font
