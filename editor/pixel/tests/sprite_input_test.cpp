// The sprite view's input and commands: gestures on the canvas, Tile Select,
// the key bindings, the numbered commands and their C calls, the state bits
// and the pixel clipboard's PNG round trip.
#include <gtest/gtest.h>

#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::shown;
using testing::spriteView;

// Drives a SpriteView with hand-made events, numbered commands and C calls, then reads the tool,
// stroke, selection, undo list and pixels back from the view and its document. pointer() turns
// image pixels into view coordinates with the view's current origin and zoom, so an event has to
// be built from the view it is sent to. A gesture is a press, optional drags and a release, and
// the checks placed between them look at the half-finished state. The pixel clipboard and the snap
// zoom preference live outside the view, so they carry over from one test to the next unless a
// test resets them.
TVUEvent pointer(const SpriteView& view, uint32_t kind, float px, float py, uint32_t modifiers = 0,
                 uint32_t kindOfPointer = TVU_POINTER_MOUSE) {
  TVUEvent e{};
  e.kind = kind;
  e.modifiers = modifiers;
  // Half a pixel is added to aim at the middle of the image pixel, which keeps rounding from
  // landing on a neighbour. With an origin of 20 and a zoom of 10, pixel 3 gives 20 + 3.5 * 10 =
  // 55, between its edges at 50 and 60.
  e.x = view.origin[0] + (px + 0.5f) * view.zoom;
  e.y = view.origin[1] + (py + 0.5f) * view.zoom;
  e.clicks = 1;
  e.pointer = kindOfPointer;
  return e;
}

// A printable key is sent as TVU_KEY_CHARACTER with its character. The named keys, such as the
// arrows, Escape and Return, leave the character at 0.
TVUEvent key(uint32_t k, uint32_t character = 0, uint32_t modifiers = 0) {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = k;
  e.character = character;
  e.modifiers = modifiers;
  return e;
}

// One pencil click of the colour, as the person would make it.
void paint(SpriteView& view, int32_t x, int32_t y, uint32_t colour) {
  // The click goes through the view's own event path, so it makes an undo step and is refused
  // where drawing is refused. Colour and tool are put back afterwards, which lets a test call this
  // in the middle of its setup without losing its own choices.
  const uint32_t kept = view.doc.colour;
  const Tool tool = view.tool;
  view.doc.colour = colour;
  view.tool = Tool::kPencil;
  view.event(pointer(view, TVU_EVENT_PRESS, static_cast<float>(x), static_cast<float>(y)));
  view.event(pointer(view, TVU_EVENT_RELEASE, static_cast<float>(x), static_cast<float>(y)));
  view.doc.colour = kept;
  view.tool = tool;
}

TEST(SpriteInput, PencilStrokeIsOneStepAndBusyBetween) {
  auto view = shown(16, 16);
  TVUViewHandle handle{view.get(), 0};
  view->doc.colour = kRed;
  // The generation is read through the C call, as a host would read it, and serves as the baseline
  // for the checks during and after the stroke.
  const uint32_t before = tvu_view_document_generation(&handle);
  ASSERT_TRUE(view->event(pointer(*view, TVU_EVENT_PRESS, 1, 1)));
  EXPECT_TRUE(tvu_view_pixel_busy(&handle));
  view->event(pointer(*view, TVU_EVENT_DRAG, 5, 1));
  EXPECT_TRUE(tvu_view_pixel_busy(&handle));
  // The generation must hold still while the stroke is open. It moves by exactly one at the
  // release, so a host watching it sees one finished change and no half-drawn states.
  EXPECT_EQ(tvu_view_document_generation(&handle), before);
  view->event(pointer(*view, TVU_EVENT_RELEASE, 5, 1));
  EXPECT_FALSE(tvu_view_pixel_busy(&handle));
  EXPECT_EQ(tvu_view_document_generation(&handle), before + 1);
  // No event landed on (3, 1). It is red because the stroke joins the press at x = 1 to the drag
  // at x = 5 and fills the pixels between.
  EXPECT_EQ(view->doc.image.composited(3, 1), kRed);
  EXPECT_EQ(view->doc.undo.undoSteps.size(), 1u);
}

TEST(SpriteInput, UndoDuringALineCancelsItAndKeepsTheStepBefore) {
  auto view = shown(16, 16);
  view->doc.colour = kRed;
  // This finished dot is the one undo step that must survive the cancelled line below.
  view->event(pointer(*view, TVU_EVENT_PRESS, 0, 0));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 0, 0));
  view->tool = Tool::kLine;
  view->event(pointer(*view, TVU_EVENT_PRESS, 2, 2));
  view->event(pointer(*view, TVU_EVENT_DRAG, 8, 2));
  // Undo with a line still open throws the line away and stops there. If it also took back a step,
  // the dot at (0, 0) would vanish and the list would be empty. Pixel (5, 2) lies on the line from
  // (2, 2) to (8, 2), so it shows whether the preview was removed.
  view->command(TVU_PIXEL_UNDO);
  EXPECT_FALSE(view->stroke.active);
  EXPECT_EQ(view->doc.image.composited(0, 0), kRed);
  EXPECT_EQ(view->doc.image.composited(5, 2), 0u);
  EXPECT_EQ(view->doc.undo.undoSteps.size(), 1u);
}

TEST(SpriteInput, ModifiersChooseTheGestureTool) {
  auto view = shown(16, 16);
  view->doc.colour = kRed;
  // Option with Pencil picks the colour under the point instead of drawing.
  paint(*view, 4, 4, kGreen);
  // paint() has put the document colour back to red, so finding green afterwards can only come
  // from the pick. The pixel staying green shows that the same press drew nothing.
  view->event(pointer(*view, TVU_EVENT_PRESS, 4, 4, TVU_MOD_OPTION));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 4, 4, TVU_MOD_OPTION));
  EXPECT_EQ(view->doc.colour, kGreen);
  EXPECT_EQ(view->doc.image.composited(4, 4), kGreen);
  // Shift-option with Select subtracts from the selection.
  view->tool = Tool::kSelect;
  // Everything is selected first so that the subtraction has something to remove. The drag from
  // (0, 0) to (3, 3) takes out the corner holding (1, 1) and leaves (10, 10) selected.
  view->doc.selectAll();
  view->event(pointer(*view, TVU_EVENT_PRESS, 0, 0, TVU_MOD_OPTION | TVU_MOD_SHIFT));
  view->event(pointer(*view, TVU_EVENT_DRAG, 3, 3, TVU_MOD_OPTION | TVU_MOD_SHIFT));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 3, 3, TVU_MOD_OPTION | TVU_MOD_SHIFT));
  EXPECT_FALSE(view->doc.passes(1, 1));
  EXPECT_TRUE(view->doc.passes(10, 10));
  // Option with Tile Select picks rather than selecting cells.
  view->doc.deselect();
  view->tool = Tool::kTileSelect;
  paint(*view, 9, 9, kBlue);
  // Without Option this press would toggle the cell under the pointer, so the empty cell list is
  // checked along with the picked colour.
  view->event(pointer(*view, TVU_EVENT_PRESS, 9, 9, TVU_MOD_OPTION));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 9, 9, TVU_MOD_OPTION));
  EXPECT_EQ(view->doc.colour, kBlue);
  EXPECT_TRUE(view->selectedCells.empty());
}

TEST(SpriteInput, TouchPansOnceAPenWasSeen) {
  auto view = shown(16, 16);
  view->doc.colour = kRed;
  // The pen draws like the mouse does, and its press is also what changes the meaning of later
  // touches on this view.
  view->event(pointer(*view, TVU_EVENT_PRESS, 1, 1, 0, TVU_POINTER_PEN));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 1, 1, 0, TVU_POINTER_PEN));
  EXPECT_EQ(view->doc.image.composited(1, 1), kRed);
  // After the pen, a finger press starts a pan and opens no stroke. The pixel under the finger
  // therefore stays empty through the release.
  view->event(pointer(*view, TVU_EVENT_PRESS, 6, 6, 0, TVU_POINTER_TOUCH));
  EXPECT_TRUE(view->fingerPanning);
  EXPECT_FALSE(view->stroke.active);
  view->event(pointer(*view, TVU_EVENT_RELEASE, 6, 6, 0, TVU_POINTER_TOUCH));
  EXPECT_EQ(view->doc.image.composited(6, 6), 0u);
}

TEST(SpriteInput, TileSelectTogglesAndDragsRowByRow) {
  auto view = shown(32, 24);  // 4 x 3 cells of 8
  view->tool = Tool::kTileSelect;
  // Cells are numbered row by row. Pixel (12, 12) with cells of 8 is column 1, row 1, and with 4
  // columns that is 1 * 4 + 1 = 5. A second click on the same cell takes it out again.
  view->event(pointer(*view, TVU_EVENT_PRESS, 12, 12));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 12, 12));
  EXPECT_EQ(view->selectedCells, std::vector<int32_t>{5});
  view->event(pointer(*view, TVU_EVENT_PRESS, 12, 12));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 12, 12));
  EXPECT_TRUE(view->selectedCells.empty());
  view->event(pointer(*view, TVU_EVENT_PRESS, 12, 12));  // cell (1, 1)
  view->event(pointer(*view, TVU_EVENT_DRAG, 4, 20));    // cell (0, 2)
  view->event(pointer(*view, TVU_EVENT_RELEASE, 4, 20));
  // The drag covers columns 0 to 1 and rows 1 to 2 although it ran leftwards, so the corners are
  // sorted before the cells are collected. The list comes out in rising order: 4 and 5 from row 1,
  // then 8 and 9 from row 2.
  EXPECT_EQ(view->selectedCells, (std::vector<int32_t>{4, 5, 8, 9}));
  EXPECT_FALSE(view->cellDrag);
}

TEST(SpriteInput, Keys) {
  // One key press on a fresh view, with the state expected after it. The handled flag is the
  // return value of event(), where false leaves the key for someone else to act on.
  struct Case {
    const char* what;
    Tool tool;
    bool select;  // a selection of (2, 2)-(4, 4) first
    TVUEvent ev;
    bool handled;
    Tool toolAfter;
    int32_t floatingX;  // -1: no floating paste after
    int32_t floatingY;
    bool swapsColours = false;
  };
  // The setup selection has its corner at (2, 2). A plain arrow moves the lifted pixels by one,
  // giving (3, 2), and Shift moves them by eight, giving (2, 2 + 8) = (2, 10). Arrows need both
  // the Move tool and a selection, otherwise the key is not handled and nothing is lifted.
  const Case cases[] = {
      {"b picks Pencil", Tool::kSelect, false, key(TVU_KEY_CHARACTER, 'b'), true, Tool::kPencil, -1, 0},
      {"x swaps the colours", Tool::kPencil, false, key(TVU_KEY_CHARACTER, 'x'), true, Tool::kPencil, -1, 0, true},
      {"shift-x swaps them too", Tool::kPencil, false, key(TVU_KEY_CHARACTER, 'X', TVU_MOD_SHIFT), true,
       Tool::kPencil, -1, 0, true},
      {"arrow with Pencil", Tool::kPencil, true, key(TVU_KEY_RIGHT), false, Tool::kPencil, -1, 0},
      {"arrow with Move", Tool::kMove, true, key(TVU_KEY_RIGHT), true, Tool::kMove, 3, 2},
      {"shift arrow with Move", Tool::kMove, true, key(TVU_KEY_DOWN, 0, TVU_MOD_SHIFT), true, Tool::kMove, 2, 10},
      {"arrow with Move, no selection", Tool::kMove, false, key(TVU_KEY_LEFT), false, Tool::kMove, -1, 0},
      {"control is not the view's", Tool::kPencil, false, key(TVU_KEY_CHARACTER, 'e', TVU_MOD_CONTROL), false,
       Tool::kPencil, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = shown(16, 16);
    view->doc.colour = kRed;
    view->doc.secondColour = kBlue;
    view->tool = c.tool;
    // The selection is dragged out with the Select tool, so the tool of the case has to be set
    // again before its key is sent. The red dot gives the selected area something drawn to lift.
    if (c.select) {
      paint(*view, 2, 2, kRed);
      view->tool = Tool::kSelect;
      view->event(pointer(*view, TVU_EVENT_PRESS, 2, 2));
      view->event(pointer(*view, TVU_EVENT_DRAG, 4, 4));
      view->event(pointer(*view, TVU_EVENT_RELEASE, 4, 4));
      view->tool = c.tool;
    }
    EXPECT_EQ(view->event(c.ev), c.handled);
    EXPECT_EQ(view->tool, c.toolAfter);
    // The two colours start out different, so a swap, a missing swap and a copy of one over the
    // other give different results here.
    EXPECT_EQ(view->doc.colour, c.swapsColours ? kBlue : kRed);
    EXPECT_EQ(view->doc.secondColour, c.swapsColours ? kRed : kBlue);
    if (c.floatingX < 0) {
      EXPECT_FALSE(view->doc.floating.pixels);
    } else {
      ASSERT_TRUE(view->doc.floating.pixels);
      EXPECT_EQ(view->doc.floating.x, c.floatingX);
      EXPECT_EQ(view->doc.floating.y, c.floatingY);
    }
  }
}

TEST(SpriteInput, EscapeDropsThePasteFirstThenTheSelectionAndReturnCommits) {
  auto view = shown(16, 16);
  paint(*view, 1, 1, kRed);
  view->doc.selectAll();
  view->command(TVU_PIXEL_COPY);
  view->command(TVU_PIXEL_PASTE);
  ASSERT_TRUE(view->doc.floating.pixels);
  // The first Escape ends only the floating paste and keeps the selection. A second one is needed
  // to clear the selection, so one key press never drops both.
  view->event(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view->doc.floating.pixels);
  EXPECT_FALSE(view->doc.selection.empty());
  view->event(key(TVU_KEY_ESCAPE));
  EXPECT_TRUE(view->doc.selection.empty());

  // The clipboard still holds the copied pixels after the paste was cancelled, so pasting again
  // needs no new copy.
  view->command(TVU_PIXEL_PASTE);
  ASSERT_TRUE(view->doc.floating.pixels);
  EXPECT_TRUE(view->event(key(TVU_KEY_RETURN)));
  EXPECT_FALSE(view->doc.floating.pixels);
}

TEST(SpriteInput, CommandKeyDuringAStrokeEndsItAsItsOwnStep) {
  auto view = shown(16, 8);
  view->doc.colour = kRed;
  view->event(pointer(*view, TVU_EVENT_PRESS, 0, 0));
  view->event(pointer(*view, TVU_EVENT_DRAG, 3, 0));
  // The command arrives before the release. The view first closes the stroke as a step of its own
  // and then turns the picture, which makes two steps, and the 16 x 8 canvas becomes 8 wide.
  EXPECT_TRUE(view->event(key(TVU_KEY_CHARACTER, ']', TVU_MOD_COMMAND)));
  EXPECT_FALSE(view->stroke.active);
  EXPECT_EQ(view->doc.image.width, 8);  // turned
  EXPECT_EQ(view->doc.undo.undoSteps.size(), 2u);
  // The release that follows finds no stroke and records nothing.
  const uint32_t generation = view->doc.generation;
  view->event(pointer(*view, TVU_EVENT_RELEASE, 3, 0));
  EXPECT_EQ(view->doc.generation, generation);
  // One undo takes back the turn alone. The canvas is 16 wide again and the stroke is still there,
  // including (2, 0), which lies between the pressed and the dragged pixel.
  view->command(TVU_PIXEL_UNDO);
  EXPECT_EQ(view->doc.image.width, 16);
  EXPECT_EQ(view->doc.image.composited(2, 0), kRed);
}

TEST(SpriteInput, PointerShapeFollowsTheToolAndLeavingEndsTheHover) {
  auto view = shown(16, 16);
  struct Case {
    Tool tool;
    uint32_t cursor;
  };
  for (const Case& c : {Case{Tool::kPencil, TVU_CURSOR_CROSSHAIR}, Case{Tool::kMove, TVU_CURSOR_OPEN_HAND},
                        Case{Tool::kSelect, TVU_CURSOR_CROSSHAIR}}) {
    view->setTool(c.tool);
    view->dirty = 0;
    EXPECT_TRUE(view->event(pointer(*view, TVU_EVENT_MOVE, 3, 4)));
    EXPECT_EQ(view->cursor, c.cursor);
    EXPECT_TRUE(view->hovering);
  }
  // Over a bar button the View's own shape holds.
  const Target* grid = testing::targetNamed(*view, "sprite.grid");
  ASSERT_NE(grid, nullptr);
  // The event is filled in by hand because pointer() takes image pixels, while a target's edges
  // are already in view coordinates.
  TVUEvent over{};
  over.kind = TVU_EVENT_MOVE;
  over.x = (grid->x0 + grid->x1) / 2;
  over.y = (grid->y0 + grid->y1) / 2;
  view->event(over);
  EXPECT_EQ(view->cursor, TVU_CURSOR_POINTING_HAND);
  // Moving onto a button ends the canvas hover as well as changing the pointer shape.
  EXPECT_FALSE(view->hovering);

  // The hover is started again and the dirty mark cleared, so the checks after the exit can be put
  // down to the exit alone: hover gone, redraw asked for, arrow restored.
  view->event(pointer(*view, TVU_EVENT_MOVE, 3, 4));
  ASSERT_TRUE(view->hovering);
  view->dirty = 0;
  TVUEvent left{};
  left.kind = TVU_EVENT_EXIT;
  view->event(left);
  EXPECT_FALSE(view->hovering);
  EXPECT_TRUE(view->dirty);
  EXPECT_EQ(view->cursor, TVU_CURSOR_ARROW);
}

TEST(SpriteInput, APackPictureKeepsItsFile) {
  auto view = shown(8, 8);
  // With this flag set the picture cannot be edited. Painting and flipping leave the pixels, the
  // generation and the undo list as they were.
  view->pack.fromPack = true;
  // Two counters are kept as baselines: generation for changes to the picture, and
  // settingsGeneration for changes to settings kept with it. Neither may move while the flag is
  // set.
  const uint32_t generation = view->doc.generation;
  const uint32_t settings = view->doc.settingsGeneration;
  paint(*view, 2, 2, kRed);
  EXPECT_EQ(view->doc.image.composited(2, 2), 0u);
  EXPECT_EQ(view->doc.generation, generation);
  EXPECT_TRUE(view->doc.undo.undoSteps.empty());
  view->command(TVU_PIXEL_FLIP_HORIZONTAL);
  EXPECT_EQ(view->doc.generation, generation);

  // The grid is a view setting: it changes on screen, and the host sees nothing to save.
  const bool grid = view->doc.gridEnabled;
  // activate() is called directly with a bare target. Its first data word carries the tag that
  // says which control was used.
  Target t{};
  t.data[0] = kTagGrid;
  view->activate(t, 0);
  EXPECT_NE(view->doc.gridEnabled, grid);
  EXPECT_EQ(view->doc.generation, generation);
  EXPECT_EQ(view->doc.settingsGeneration, settings);
  // Menu rows for the grid size are numbered 140 plus the size, so 144 asks for a grid of 4.
  view->menuChosen(144);
  EXPECT_EQ(view->doc.gridSize, 4);
  EXPECT_EQ(view->doc.settingsGeneration, settings);

  // The same paint now succeeds, and the generation rises by exactly one from the first baseline,
  // so none of the refused or view-only actions above left a count behind.
  view->pack.fromPack = false;
  paint(*view, 2, 2, kRed);
  EXPECT_EQ(view->doc.image.composited(2, 2), kRed);
  EXPECT_EQ(view->doc.generation, generation + 1);
}

TEST(SpriteCommands, PasteChoosesSelectUnlessMove) {
  for (const Tool before : {Tool::kPencil, Tool::kMove}) {
    auto view = shown(8, 8);
    paint(*view, 0, 0, kRed);
    view->doc.selectAll();
    view->command(TVU_PIXEL_COPY);
    // The tool is set after the copy so that the paste is the one action that can change it. Move
    // is kept, and Pencil gives way to Select.
    view->tool = before;
    view->command(TVU_PIXEL_PASTE);
    EXPECT_EQ(view->tool, before == Tool::kMove ? Tool::kMove : Tool::kSelect);
  }
}

TEST(SpriteCommands, StateBitsFollowTheDocumentAndLargeNumbersDoNothing) {
  // The clipboard is shared by the whole process and has its own state bit, so leftovers from an
  // earlier test would make the first state nonzero.
  clipboard() = Clipboard{};
  auto view = shown(8, 8);
  TVUViewHandle handle{view.get(), 0};
  EXPECT_EQ(tvu_view_pixel_state(&handle), 0u);
  const uint32_t generation = view->doc.generation;
  // A number with no command behind it still returns true and changes nothing. False is the answer
  // for a null handle, checked at the end.
  EXPECT_TRUE(tvu_view_pixel_command(&handle, 24));
  EXPECT_TRUE(tvu_view_pixel_command(&handle, 1000));
  EXPECT_EQ(view->doc.generation, generation);
  view->doc.colour = kRed;
  view->event(pointer(*view, TVU_EVENT_PRESS, 1, 1));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 1, 1));
  // Comparing the whole word also proves the other bits are clear. After the undo the same
  // comparison shows that the step moved from the undo side to the redo side. The later checks
  // mask single bits because several are set by then.
  EXPECT_EQ(tvu_view_pixel_state(&handle), uint32_t{TVU_PIXEL_STATE_CAN_UNDO});
  tvu_view_pixel_command(&handle, TVU_PIXEL_UNDO);
  EXPECT_EQ(tvu_view_pixel_state(&handle), uint32_t{TVU_PIXEL_STATE_CAN_REDO});
  tvu_view_pixel_command(&handle, TVU_PIXEL_SELECT_ALL);
  EXPECT_TRUE(tvu_view_pixel_state(&handle) & TVU_PIXEL_STATE_SELECTION);
  EXPECT_FALSE(tvu_view_pixel_state(&handle) & TVU_PIXEL_STATE_CLIPBOARD);
  tvu_view_pixel_command(&handle, TVU_PIXEL_COPY);
  EXPECT_TRUE(tvu_view_pixel_state(&handle) & TVU_PIXEL_STATE_CLIPBOARD);
  tvu_view_pixel_command(&handle, TVU_PIXEL_PASTE);
  EXPECT_TRUE(tvu_view_pixel_state(&handle) & TVU_PIXEL_STATE_FLOATING);
  tvu_view_pixel_command(&handle, TVU_PIXEL_CANCEL_FLOATING);
  EXPECT_FALSE(tvu_view_pixel_state(&handle) & TVU_PIXEL_STATE_FLOATING);
  EXPECT_EQ(tvu_view_pixel_state(nullptr), 0u);
  EXPECT_FALSE(tvu_view_pixel_command(nullptr, 0));
}

TEST(SpriteCalls, ResizeIsRefusedBadSizesAndDuringAStroke) {
  auto view = shown(20, 10);
  TVUViewHandle handle{view.get(), 0};
  EXPECT_FALSE(tvu_view_sprite_resize(&handle, 0, 10, 0, 0));     // the document refuses
  EXPECT_FALSE(tvu_view_sprite_resize(&handle, 2000, 10, 0, 0));  // the call refuses
  // 257 is 0x101, which cut down to a byte would become 1, the scaling mode. The value has to be
  // checked at full width before it is narrowed for the document.
  EXPECT_FALSE(tvu_view_sprite_resize(&handle, 30, 10, 257, 0));  // not mode 1 in disguise
  // The size asked for here is valid, so the open stroke is the reason for the refusal. Resizing
  // works again once the release has closed it.
  view->event(pointer(*view, TVU_EVENT_PRESS, 1, 1));
  EXPECT_FALSE(tvu_view_sprite_resize(&handle, 30, 10, 0, 0));
  view->event(pointer(*view, TVU_EVENT_RELEASE, 1, 1));
  EXPECT_EQ(view->doc.image.width, 20);
  EXPECT_TRUE(tvu_view_sprite_resize(&handle, 30, 12, 1, 0));
  EXPECT_EQ(view->doc.image.width, 30);
  EXPECT_EQ(view->doc.image.height, 12);
  // A successful resize drops the old zoom to 0. pointer() multiplies by the zoom, so events built
  // now would all land on the origin.
  EXPECT_EQ(view->zoom, 0);
}

// Asks twice: the first call, with no buffer, returns the size needed, and the second fills a
// buffer of that size. An empty clipboard gives a size of 0 and so an empty list.
std::vector<uint8_t> clipboardPng() {
  std::vector<uint8_t> bytes(tvu_pixel_clipboard_png(nullptr, 0));
  tvu_pixel_clipboard_png(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

TEST(SpriteCalls, ClipboardTravelsAsPngAndKeepsItsPixelsOnBadBytes) {
  clipboard() = Clipboard{};
  EXPECT_EQ(tvu_pixel_clipboard_png(nullptr, 0), 0u);
  // Six words for a picture 3 wide and 2 high. One of them is 0, so a fully transparent pixel has
  // to survive the trip too.
  const std::vector<uint32_t> words = {kRed, kGreen, kBlue, 0, kRed, kGreen};
  const std::vector<uint8_t> png = encodePng(words.data(), 3, 2);
  tvu_pixel_set_clipboard_png(png.data(), png.size());
  ASSERT_TRUE(clipboard().pixels);
  EXPECT_EQ(*clipboard().pixels, words);
  const std::vector<uint8_t> out = clipboardPng();
  // Emptying the clipboard first means the words found afterwards can only have come from the
  // bytes just written out.
  clipboard() = Clipboard{};
  tvu_pixel_set_clipboard_png(out.data(), out.size());
  ASSERT_TRUE(clipboard().pixels);
  EXPECT_EQ(clipboard().width, 3);
  EXPECT_EQ(*clipboard().pixels, words);

  // These bytes are not a PNG. The call has to leave the earlier picture in place, and encoding it
  // again must give the same bytes as before.
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};
  tvu_pixel_set_clipboard_png(jpeg, sizeof jpeg);
  EXPECT_EQ(*clipboard().pixels, words);
  EXPECT_EQ(clipboardPng(), out);
  clipboard() = Clipboard{};
}

TEST(SpriteCalls, SnapZoomIsThePreference) {
  // The C setter and prefs::snapZoom() must agree on one stored value. The test ends with the
  // preference off, and that setting stays for whatever runs next.
  tvu_pixel_set_snap_zoom(true);
  EXPECT_EQ(tvu_pixel_snap_zoom(), 1);
  EXPECT_TRUE(prefs::snapZoom());
  tvu_pixel_set_snap_zoom(false);
  EXPECT_EQ(tvu_pixel_snap_zoom(), 0);
}

}  // namespace
}  // namespace tvu::pixel
