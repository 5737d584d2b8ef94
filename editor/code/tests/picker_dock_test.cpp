// The picker dock: its geometry at two widths, when the pickers dock or float,
// the tile sheet's zoom and scroll in the room, the side area's words, and
// driving the dock view as a host does (frames by key, picks, closing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/picker_dock.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/code/typing_keys.h"
#include "editor/picture/palette.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

// "pico8": index 8 is 0xFF004D.
constexpr int32_t kPicoRed = 8;

// Runs the code view and its picker dock as a pair. The view holds the picker's state and
// geometry, while the dock draws them and passes its events on, so the tests act on one and read
// the other. The docking helpers place the caret inside an argument, open the picker, switch
// docking on and then size the dock, since a picker counts as docked only with both the switch and
// a size. A picker has to be closed before a helper opens the next one.
class Dock : public CodeViewTest {
 protected:
  game::Session session;
  Dock() {
    // "sheet" 64 × 64 in cells of 8.
    tvu_code_test::putBytes(session, "sheet.png", tavlo_test::solidPng(64, 64));
    tvu_code_test::putText(session, "sheet.meta.json", R"({"gridSize": 8})");
    view.attachGame(&session);
  }
  // The preferences are not part of the fixture, so without the reset one test's settings could
  // reach the next.
  ~Dock() override { prefs::reset(); }
  void show_at(std::string_view text, std::string_view marker) {
    view.set_text(text);
    frame(1);
    const size_t at = text.find('(', text.find(marker));
    view.editor.set_caret({0, static_cast<int32_t>(at) + 1}, false);
  }
  PickerDock& docked_colour(float w, float h, std::string_view literal = "(1, 0, 0)") {
    show_at("Rect(16, 16, fill=" + std::string(literal) + ")", "fill");
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(view.open_colour_picker(false));
    view.setPickerDock(true);
    // The view owns the dock, so the reference must not outlive the view.
    PickerDock& dock = *view.dock_view();
    dock.setSize(w, h);
    return dock;
  }
  PickerDock& docked_tiles(float w, float h) {
    show_at(R"(s = Sprite("sheet", tile=(8, 0, 8, 8)))", "tile=");
    EXPECT_TRUE(view.open_tile_picker(false));
    view.setPickerDock(true);
    PickerDock& dock = *view.dock_view();
    dock.setSize(w, h);
    return dock;
  }
  static std::vector<std::string> texts(PickerDock& dock, double time) {
    std::vector<std::string> out;
    // Building a frame is not a plain read: it also settles whether the dock wants another one.
    for (const ProbeLayer& layer : probe(*dock.buildFrame(time))) {
      for (const std::string& t : layer.texts()) out.push_back(t);
    }
    return out;
  }
  static bool has(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
  TVUEvent press(float x, float y) {
    TVUEvent e{};
    e.kind = TVU_EVENT_PRESS;
    e.x = x;
    e.y = y;
    e.clicks = 1;
    return e;
  }
};

TEST_F(Dock, TheSideAreaAndTheRoomFollowTheDocksWidth) {
  struct Case {
    float width;
    float side_x, side_w, room_w;
    int32_t columns;
  };
  // The side area ends 12 short of the right edge: 1000 - 12 - 300 = 688. The room runs from 12 to
  // 12 before the side area: 688 - 24 = 664. Swatches are 52 apart, so 664 holds 12 columns and
  // 264 holds 5.
  for (const Case& c : {Case{1000, 688, 300, 664, 12}, Case{500, 288, 200, 264, 5}}) {
    docked_colour(c.width, 600);
    EXPECT_TRUE(view.picker_docked());
    const Box side = view.dock_side();
    const Box room = view.dock_room();
    EXPECT_FLOAT_EQ(side.x, c.side_x) << c.width;
    EXPECT_FLOAT_EQ(side.w, c.side_w) << c.width;
    EXPECT_FLOAT_EQ(side.y, 56);
    // The 68 is the 56 above the area and 12 below it.
    EXPECT_FLOAT_EQ(side.h, 600 - 68);
    EXPECT_FLOAT_EQ(room.x, 12) << c.width;
    EXPECT_FLOAT_EQ(room.w, c.room_w) << c.width;
    EXPECT_EQ(view.dock_colour_columns(), c.columns) << c.width;
    // The last swatch of the first row. With 12 columns it is index 11, at 12 + 52 * 11 = 584, and
    // the next index wraps to the left of the second row.
    const Box last = view.colour_palette_rect(c.columns - 1);
    EXPECT_FLOAT_EQ(last.x, 12 + 52.0f * static_cast<float>(c.columns - 1));
    EXPECT_FLOAT_EQ(view.colour_palette_rect(c.columns).y, 56 + 24 + 52);  // the second row
    // The next pass opens a picker again, so this one must be gone first.
    view.close_colour_picker(true);
  }
}

TEST_F(Dock, WithoutASizeOrWithDockingOffThePickerFloats) {
  PickerDock& dock = docked_colour(600, 400);
  ASSERT_TRUE(view.picker_docked());
  EXPECT_TRUE(view.edit_state() & kPickersDocked);
  EXPECT_FALSE(has_target("code.colour"));  // its targets are the dock's
  // The dock's targets come from its layout, so the layout has to be up to date before they are
  // searched.
  dock.ensureLayout();
  EXPECT_GE(dock.targets.find(targetId("code.colour.palette.0")), 0);

  // A width of zero counts as no size, so the picker floats although docking is still switched on.
  dock.setSize(0, 400);
  EXPECT_FALSE(view.picker_docked());
  EXPECT_FLOAT_EQ(view.dock_box().w, 0);
  view.markLayout();
  EXPECT_TRUE(has_target("code.colour"));
  // With its size back, only the switch below can be what makes the picker float.
  dock.setSize(600, 400);
  view.setPickerDock(false);
  EXPECT_FALSE(view.picker_docked());
  EXPECT_FALSE(view.edit_state() & kPickersDocked);
  EXPECT_TRUE(has_target("code.colour"));
}

TEST_F(Dock, ATileSheetIsZoomedToWholeCellsOfAtLeast44AndScrollsWithinTheRoom) {
  PickerDock& dock = docked_tiles(500, 400);
  ASSERT_TRUE(view.picker_docked());
  // Cells are 8 pixels, and 44 / 8 = 5.5, so the smallest whole zoom that reaches 44 is 6, giving
  // cells of 48.
  EXPECT_GE(view.dock_tile_zoom(), 6);
  EXPECT_FLOAT_EQ(view.tile_zoom_now(), view.dock_tile_zoom());
  const float content = view.dock_content_w();
  // The scroll checks need a sheet wider than the room. At zoom 6 its 64 pixels take 384, against
  // a room of 264 in a dock 500 wide.
  ASSERT_GT(content, view.dock_room().w);
  TVUEvent scroll{};
  scroll.kind = TVU_EVENT_SCROLL;
  // Negative deltas raise the scroll offset. These go far past the end, so the offsets must stop
  // at content size minus room size.
  scroll.dx = -10000;
  scroll.dy = -10000;
  EXPECT_TRUE(dock.handleEvent(scroll));
  EXPECT_FLOAT_EQ(view.dock_scroll_x, content - view.dock_room().w);
  EXPECT_FLOAT_EQ(view.dock_scroll_y, view.dock_content_h() - view.dock_room().h);
  EXPECT_FLOAT_EQ(view.tile_sheet_rect().x, 12 - view.dock_scroll_x);
  scroll.dx = scroll.dy = 10000;
  dock.handleEvent(scroll);
  EXPECT_FLOAT_EQ(view.dock_scroll_x, 0);
  EXPECT_FLOAT_EQ(view.dock_scroll_y, 0);

  scroll.dx = scroll.dy = -50;
  dock.handleEvent(scroll);
  // Shows that the offset has left zero, without which the reset below would prove nothing.
  EXPECT_GT(view.dock_scroll_y, 0);
  view.setPickerDock(false);
  view.setPickerDock(true);
  EXPECT_FLOAT_EQ(view.dock_scroll_x, 0);  // switching resets it
  EXPECT_FLOAT_EQ(view.dock_scroll_y, 0);

  // Content minus room is negative here, and the limit must then be zero, or the sheet would slide
  // about in a room that shows it whole.
  dock.setSize(1400, 1200);  // larger than the sheet at its zoom
  scroll.dx = scroll.dy = -50;
  dock.handleEvent(scroll);
  EXPECT_FLOAT_EQ(view.dock_scroll_x, 0);
  EXPECT_FLOAT_EQ(view.dock_scroll_y, 0);
}

TEST_F(Dock, TheAccessNameSaysWhichPickerItShows) {
  PickerDock& tiles = docked_tiles(500, 400);
  EXPECT_STREQ(tiles.accessName(), "Tiles");
  view.close_tile_picker(true);
  PickerDock& colour = docked_colour(500, 400);
  EXPECT_STREQ(colour.accessName(), "Colour");
}

TEST_F(Dock, TheSideAreaNamesAPaletteColourWithItsHexAndAnUnnamedOneByItsHexOnce) {
  PickerDock& dock = docked_colour(700, 500);
  // The palette whose colours have names.
  const pixel::Palette& named_palette = pixel::paletteNamed("tavlo16");
  // The id and the colours are set together, because the colour's name is looked up in the palette
  // the swatches are said to come from.
  view.colour.palette_id = "tavlo16";
  view.colour.palette.assign(named_palette.colours, named_palette.colours + named_palette.count);
  ASSERT_TRUE(view.pick_palette_colour(0));
  ASSERT_EQ(view.colour_name_now(), "ink");
  EXPECT_TRUE(has(texts(dock, 1), "ink \u00B7 " + colour_hex(named_palette.colours[0])));
  view.close_colour_picker(true);

  PickerDock& plain = docked_colour(700, 500, "(0.5, 0.5, 0.5)");
  const std::vector<std::string> shown = texts(plain, 2);
  // 0.5 * 255 = 127.5, which rounds to 128, or 80 in hex. With no name to show, the hex takes its
  // place, and joining both would print it twice.
  EXPECT_TRUE(has(shown, "#808080"));
  EXPECT_FALSE(has(shown, "#808080 \u00B7 #808080"));
}

TEST_F(Dock, OnlyTouchDocksHaveADoneButton) {
  PickerDock& dock = docked_colour(700, 500);
  EXPECT_FALSE(has(texts(dock, 1), "Done"));
  EXPECT_FLOAT_EQ(view.colour_done_rect().w, 0);
  view.setTouch(true);
  // The touch setting was changed on the view, and the dock has to take it up before its next
  // frame.
  dock.follow();
  EXPECT_TRUE(has(texts(dock, 2), "Done"));
  const Box done = view.colour_done_rect();
  EXPECT_FLOAT_EQ(done.x, view.dock_side().x);
  EXPECT_FLOAT_EQ(done.w, view.dock_side().w);
}

TEST_F(Dock, AHostDrivesTheDockByFramesAndPresses) {
  PickerDock& dock = docked_colour(700, 500);
  EXPECT_TRUE(dock.needsFrame());
  const std::vector<ProbeLayer> layers = probe(*dock.buildFrame(1));
  // Stops the test here if a layer is missing, as the next line indexes the second one.
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_FALSE(layers[1].of_kind(TVU_CMD_RECT).empty()) << "the swatches";
  EXPECT_FALSE(dock.wantsFrame()) << "nothing moved since its frame";

  const Box red = view.colour_palette_rect(kPicoRed);
  EXPECT_TRUE(dock.handleEvent(press(red.x + red.w / 2, red.y + red.h / 2)));
  // Swatch 8 is FF004D: FF gives 1, 00 gives 0, and 4D is 77, where 77 / 255 = 0.30196 is written
  // as 0.302.
  EXPECT_EQ(view.text(), "Rect(16, 16, fill=(1, 0, 0.302))");
  EXPECT_TRUE(dock.wantsFrame()) << "the pick moved its key";
  // The changed key stays unmet until a frame is built with it.
  dock.buildFrame(2);
  EXPECT_FALSE(dock.wantsFrame());

  // A press in the code closes the docked picker and keeps the pick.
  view.handleEvent(press(300, 300));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_EQ(view.text(), "Rect(16, 16, fill=(1, 0, 0.302))");
  EXPECT_TRUE(dock.wantsFrame()) << "it empties";
}

TEST_F(Dock, TheKeyboardKeyClosesADockedPickerOnly) {
  const TVUTypingKey& keyboard = *typingKeyboardKey();
  show_at("Rect(16, 16, fill=(1, 0, 0))", "fill");
  ASSERT_TRUE(view.open_colour_picker(false));
  EXPECT_FALSE(view.typing_key(keyboard)) << "floating";
  view.close_colour_picker(true);
  docked_colour(700, 500);
  ASSERT_TRUE(view.pick_palette_colour(kPicoRed));
  // The result tells whether the key was used. It closes the docked picker and keeps the picked
  // colour, and with no picker left the same key is refused below.
  EXPECT_TRUE(view.typing_key(keyboard));
  EXPECT_FALSE(view.colour_picker_open());
  EXPECT_EQ(view.text(), "Rect(16, 16, fill=(1, 0, 0.302))");
  EXPECT_FALSE(view.typing_key(keyboard));
}

TEST_F(Dock, DestroyingTheCodeViewsHandleTakesTheDockWithIt) {
  // The view is created by its kind, so the kind must be registered first.
  registerCodeEditor();
  TVUViewHandle* code = tvu_view_create(kCodeViewKind, nullptr);
  TVUViewHandle* dock = tvu_view_picker_dock(code);
  ASSERT_NE(dock, nullptr);
  // Asking again hands back the same handle and does not make a second dock.
  EXPECT_EQ(tvu_view_picker_dock(code), dock);
  tvu_view_destroy(dock);  // the handle does not own the dock
  tvu_view_set_picker_dock(code, 1);
  EXPECT_EQ(static_cast<CodeView*>(viewOf(code))->dock_on, true);
  // The handle is asked for afresh, since the old pointer was passed to destroy. It must still
  // lead to the dock that the view holds.
  EXPECT_EQ(static_cast<CodeView*>(viewOf(code))->dock.get(), viewOf(tvu_view_picker_dock(code)));
  tvu_view_destroy(code);
}

}  // namespace
}  // namespace tvu::code::test
