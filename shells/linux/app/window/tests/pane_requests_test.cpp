// A pane view's own requests, its cursor shapes and files dropped on a window,
// without a display: a code view's find field withdrawn by its view, opens and
// go-to jumps through the owner's callbacks, and a drop's paths as one list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "shells/linux/app/window/cursor_shapes.h"
#include "shells/linux/app/window/file_drops.h"
#include "shells/linux/app/window/tests/app_fixture.h"
#include "shells/linux/app/window/view_requests.h"

namespace {

using tavlo_app::PointerShape;

// Numbers 1 to 7 have shapes; the rows 0, 8, -1 and 1000 probe both sides of that range.
TEST(PointerShapes, CoreNumbersSelectTheirShapesAndAnyOtherTheArrow) {
  const std::pair<std::int32_t, PointerShape> table[] = {
      {1, PointerShape::PointingHand},    {2, PointerShape::IBeam},     {3, PointerShape::ResizeLeftRight},
      {4, PointerShape::ResizeUpDown},    {5, PointerShape::OpenHand},  {6, PointerShape::ClosedHand},
      {7, PointerShape::Crosshair},       {0, PointerShape::Arrow},     {8, PointerShape::Arrow},
      {-1, PointerShape::Arrow},          {1000, PointerShape::Arrow},
  };
  for (const auto& [number, shape] : table) EXPECT_EQ(tavlo_app::cursorFor(number), shape) << number;
}

// SDL's field is a plain char pointer, hence the cast. The tests pass string literals, so the
// receiver must neither write to the text nor free it.
SDL_Event dropEvent(std::uint32_t type, const char* file) {
  SDL_Event event{};
  event.drop.type = type;
  event.drop.file = const_cast<char*>(file);
  return event;
}

// take gives nothing until the completion event, which returns the paths gathered since the begin
// event in the order they came.
TEST(FileDrops, ABeginTheFilesAndTheCompletionAreOneListInOrder) {
  tavlo_app::FileDrops drops;
  EXPECT_FALSE(drops.take(dropEvent(SDL_DROPBEGIN, nullptr)).has_value());
  for (const char* path : {"/a/one.png", "/a/two.wav", "/a/three.txt"}) {
    EXPECT_FALSE(drops.take(dropEvent(SDL_DROPFILE, path)).has_value());
  }
  EXPECT_FALSE(drops.take(dropEvent(SDL_DROPTEXT, "some words")).has_value()) << "text is not a file";
  const auto paths = drops.take(dropEvent(SDL_DROPCOMPLETE, nullptr));
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(*paths, (std::vector<std::string>{"/a/one.png", "/a/two.wav", "/a/three.txt"}));
  // The same object is used again, so this also shows that the earlier three paths are not handed
  // out a second time.
  drops.take(dropEvent(SDL_DROPBEGIN, nullptr));
  EXPECT_FALSE(drops.take(dropEvent(SDL_DROPCOMPLETE, nullptr)).has_value()) << "a drop of no file is nothing";
}

// Adds nothing to the session fixture; it gives the test below its own suite name.
class ChromeDrops : public tavlo_app_test::ChromeViewSession {};

// Sends a whole drop through the view's event handler. The callback must not run inside
// handleEvent; it runs from the loop, once, with both paths.
TEST_F(ChromeDrops, ADropOnAProjectWindowCallsOnDropFilesOnceAfterTheEvent) {
  std::vector<std::vector<std::string>> calls;
  view->onDropFiles = [&calls](const std::vector<std::string>& paths) { calls.push_back(paths); };
  view->handleEvent(dropEvent(SDL_DROPBEGIN, nullptr), 1.0);
  view->handleEvent(dropEvent(SDL_DROPFILE, "/x/a.png"), 1.0);
  view->handleEvent(dropEvent(SDL_DROPFILE, "/x/b.png"), 1.0);
  view->handleEvent(dropEvent(SDL_DROPCOMPLETE, nullptr), 1.0);
  EXPECT_TRUE(calls.empty()) << "handed on from the main loop, after the drop's own call";
  // Lets the loop run the work that is already due, without moving time on.
  loop.advance(0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"/x/a.png", "/x/b.png"}));
}

// Feeds frames to PaneRequests and keeps the work it posts in a list, so a test decides when the
// main loop's turn comes.
class PaneRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(code, nullptr); }
  void TearDown() override {
    // The view keeps the serial of its field, so the field is ended while the handle still exists.
    overlay.dropField();
    tvu_view_destroy(code);
  }
  void answer(const TVUFrame& frame) {
    requests.answer(frame, [this](std::function<void()> work) { posted.push_back(std::move(work)); });
  }
  void runPosted() {
    // The list is taken over before any task runs. A task that posts more work then adds to an
    // empty list for the next turn instead of changing the one being walked.
    auto work = std::move(posted);
    posted.clear();
    for (auto& task : work) task();
  }

  // Members are built in the order they are declared, and the later ones use the earlier: the
  // pasteboard needs the string, the overlay needs the port and pasteboard, and the requests need
  // the view and overlay. Keep the order.
  tavlo_app_test::TestPort port;
  std::string clipboard;
  tavlo_app::SdlPasteboard board{{[this] { return clipboard; }, [this](const std::string& t) { clipboard = t; }}};
  tavlo_app::RequestOverlay overlay{port, TVUPlatform{}, board};
  TVUViewHandle* code = tvu_view_create(TVU_VIEW_CODE, nullptr);
  tavlo_app::PaneRequests requests{code, TVU_VIEW_CODE, overlay};
  std::vector<std::function<void()>> posted;
};

// A find command makes the view ask for a field by putting a non-zero serial in its frame.
// Answering that frame opens the field, and answering one with serial 0 takes it away.
TEST_F(PaneRequestsTest, AWithdrawnFieldRequestEndsTheFieldWithReasonOne) {
  tvu_view_set_size(code, 600, 400);
  ASSERT_EQ(tvu_view_edit(code, TVU_EDIT_FIND), 1);
  const TVUFrame* frame = tvu_view_frame(code, 1.0);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->field_serial, 0u);
  // A copy, so the same request can be answered twice and then altered without touching the view's
  // frame.
  TVUFrame shown = *frame;
  answer(shown);
  ASSERT_NE(overlay.field(), nullptr);
  EXPECT_EQ(overlay.field()->serial(), shown.field_serial);
  answer(shown);
  EXPECT_NE(overlay.field(), nullptr) << "a repeated request keeps its field";
  TVUFrame withdrawn = shown;
  withdrawn.field_serial = 0;
  answer(withdrawn);
  EXPECT_EQ(overlay.field(), nullptr);
  // Only the copied frame was set to 0, so a cleared serial in the view itself shows that it was
  // told.
  EXPECT_EQ(tvu::viewOf(code)->fieldSerial, 0u) << "the view heard the field end";
}

// Opens the find field as above, then sends it Ctrl chords to see which ones it keeps.
TEST_F(PaneRequestsTest, AWindowChordEndsTheFieldAndGoesOnToTheWindow) {
  tvu_view_set_size(code, 600, 400);
  ASSERT_EQ(tvu_view_edit(code, TVU_EDIT_FIND), 1);
  const TVUFrame* frame = tvu_view_frame(code, 1.0);
  ASSERT_NE(frame, nullptr);
  answer(*frame);
  ASSERT_NE(overlay.field(), nullptr);
  using Took = tavlo_app::RequestOverlay::Took;
  // The field's own keys, Ctrl alone and its undo keys stay with it.
  for (const SDL_Keycode kept : {SDLK_a, SDLK_LCTRL, SDLK_z, SDLK_y}) {
    EXPECT_EQ(overlay.handle(tavlo_app_test::keyEvent(kept, KMOD_LCTRL)), Took::Yes) << kept;
    ASSERT_NE(overlay.field(), nullptr) << kept;
  }
  // PassOn differs from Yes in that the key is still left for the window to act on after the field
  // has ended.
  EXPECT_EQ(overlay.handle(tavlo_app_test::keyEvent(SDLK_q, KMOD_LCTRL)), Took::PassOn);
  EXPECT_EQ(overlay.field(), nullptr);
  EXPECT_EQ(tvu::viewOf(code)->fieldSerial, 0u) << "the view heard the field end";
}

// A jump is handed over while the frame is answered, but an open is posted. Both are recognised by
// their serials, so showing the same frame again repeats neither.
TEST_F(PaneRequestsTest, OpensAndGoToJumpsReachTheOwnerOnceWithTheirTexts) {
  std::vector<std::string> opened;
  requests.onOpen = [this, &opened](const std::string& name) {
    opened.push_back(std::to_string(requests.openKind) + " " + name + " [" + requests.openTarget + "]");
  };
  std::vector<std::string> jumps;
  requests.onGoTo = [&jumps](const std::string& module, std::uint32_t line, std::uint32_t column) {
    jumps.push_back(module + ":" + std::to_string(line) + ":" + std::to_string(column));
  };
  // No module is set in this frame, and the jump arrives with the name main.
  TVUFrame frame{};
  frame.open_serial = 2;
  frame.open_kind = 3;
  frame.open_name = "export.zip";
  frame.goto_serial = 5;
  frame.goto_line = 7;
  frame.goto_column = 1;
  answer(frame);
  EXPECT_EQ(jumps, std::vector<std::string>{"main:7:1"}) << "a go-to is answered at once";
  EXPECT_TRUE(opened.empty()) << "an open waits for the main loop";
  // The same serials a second time: after the posted work has run there is still one open and one
  // jump.
  answer(frame);
  runPosted();
  EXPECT_EQ(opened, std::vector<std::string>{"3 export.zip []"});
  EXPECT_EQ(jumps.size(), 1u);
}

}  // namespace
