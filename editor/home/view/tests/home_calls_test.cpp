// The home view through its C calls: items and covers, the starters file, the
// action queue, the save-only pane, the save sheet's folder choice and handles
// that hold no home view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/view/home_view.h"
#include "editor/home/view/register_home_views.h"
#include "editor/picture/png_codec.h"

namespace tvu::home {
namespace {

// Exercises the home view from the host's side: each test calls the C functions on a handle, then
// checks what they return or the HomeView fields behind the handle. The fixture registers the home
// makers before it creates the view and destroys the view after the test. Test pictures come from
// png, which encodes a w by h image filled with one colour word whose top byte is red, so a test
// knows the exact pixel to expect after decoding.
std::vector<uint8_t> png(int32_t w, int32_t h, uint32_t fill) {
  return pixel::encodePng(std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), fill).data(), w, h);
}

class HomeCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    registerHomeViews();
    home = tvu_view_create(TVU_VIEW_HOME, &platform);
    ASSERT_NE(home, nullptr);
  }
  void TearDown() override { tvu_view_destroy(home); }
  // The cast is unchecked. It holds because SetUp asks for TVU_VIEW_HOME, for which makeHome
  // builds a HomeView; a fixture for another kind could not use it.
  HomeView& view() { return *static_cast<HomeView*>(viewOf(home)); }
  void add(uint32_t section, const char* id, const char* title = nullptr, uint32_t flags = 0) {
    const TVUHomeItem item{id, title, nullptr, nullptr, flags};
    tvu_home_add(home, section, &item);
  }

  TVUPlatform platform{nullptr, nullptr};
  TVUViewHandle* home = nullptr;
};

TEST_F(HomeCalls, AddingAnExistingIdReplacesItInPlaceAndKeepsItsCover) {
  add(TVU_HOME_GAMES, "a", "First");
  add(TVU_HOME_GAMES, "b");
  const std::vector<uint8_t> picture = png(32, 18, 0xFF0000FF);
  tvu_home_set_cover(home, TVU_HOME_GAMES, "a", picture.data(), picture.size());
  ASSERT_TRUE(tvu_home_has_cover(home, TVU_HOME_GAMES, "a"));
  // TVUHomeItem is added without a picture, so the second add brings no cover. The id noted here
  // must be carried over from the old item.
  const uint32_t cover = view().model.lists[TVU_HOME_GAMES][0].cover;

  add(TVU_HOME_GAMES, "a", "Again");
  const std::vector<Item>& games = view().model.lists[TVU_HOME_GAMES];
  ASSERT_EQ(games.size(), 2u);
  // A size of 2 with "a" still at index 0 shows that the item was neither appended nor moved
  // behind "b".
  EXPECT_EQ(games[0].id, "a");
  EXPECT_EQ(games[0].title, "Again");
  EXPECT_EQ(games[0].cover, cover);
  EXPECT_FALSE(tvu_home_has_cover(home, TVU_HOME_GAMES, "b"));
  EXPECT_FALSE(tvu_home_has_cover(home, TVU_HOME_GAMES, nullptr));
  EXPECT_FALSE(tvu_home_has_cover(home, 4, "a"));
}

TEST_F(HomeCalls, ASecondCoverKeepsTheIdAndRaisesTheGeneration) {
  add(TVU_HOME_PROJECTS, "p");
  const std::vector<uint8_t> red = png(32, 18, 0xFF0000FF);
  const std::vector<uint8_t> blue = png(32, 18, 0x0000FFFF);
  tvu_home_set_cover(home, TVU_HOME_PROJECTS, "p", red.data(), red.size());
  // The id is noted between the two pictures, so the check below compares the second cover with
  // the first.
  const uint32_t id = view().model.lists[TVU_HOME_PROJECTS][0].cover;
  tvu_home_set_cover(home, TVU_HOME_PROJECTS, "p", blue.data(), blue.size());
  EXPECT_EQ(view().model.lists[TVU_HOME_PROJECTS][0].cover, id);

  const TVUPixels* pixels = tvu_view_pixels(home, id);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->id, id);
  // Two pictures under one id leave the generation at 2. Anyone caching pixels by id needs that
  // change of number to notice that red became blue.
  EXPECT_EQ(pixels->generation, 2u);
  EXPECT_EQ(pixels->width, 32u);
  EXPECT_EQ(pixels->height, 18u);
  // The decoded word equals the fill given to png, so the channel order survives encoding and
  // decoding.
  EXPECT_EQ(pixels->rgba[0], 0x0000FFFFu);
}

TEST_F(HomeCalls, ACoverNothingShowsIsReleasedAtTheNextLayoutAndItsIdNeverComesBack) {
  add(TVU_HOME_PROJECTS, "p");
  const std::vector<uint8_t> picture = png(16, 9, 0x00FF00FF);
  tvu_home_set_cover(home, TVU_HOME_PROJECTS, "p", picture.data(), picture.size());
  const uint32_t dropped = view().model.lists[TVU_HOME_PROJECTS][0].cover;
  tvu_home_clear(home, TVU_HOME_PROJECTS);
  // Clearing the list only takes away the item that used the cover. The release belongs to layout,
  // so one is run before the id is looked up.
  view().ensureLayout();
  EXPECT_EQ(tvu_view_pixels(home, dropped), nullptr);

  add(TVU_HOME_PROJECTS, "q");
  tvu_home_set_cover(home, TVU_HOME_PROJECTS, "q", picture.data(), picture.size());
  // If "q" were given the old id, pixels cached for "p" under that id could appear on it.
  EXPECT_NE(view().model.lists[TVU_HOME_PROJECTS][0].cover, dropped);
}

TEST_F(HomeCalls, StartersThatAreNotAnArrayAreRefusedAndTheOldOnesStay) {
  const char* list = R"([{"id":"StarterRunner","verb":"run"},{"id":"StarterClicker"}])";
  EXPECT_EQ(tvu_home_set_starters(home, list, std::strlen(list)), 2u);
  // This is well-formed JSON, so the refusal rests on the outermost value being an object and not
  // an array.
  const char* object = R"({"id":"StarterRunner"})";
  EXPECT_EQ(tvu_home_set_starters(home, object, std::strlen(object)), 0u);
  // The return of 0 alone would also fit an emptied list. The two starters and the first one's
  // verb show that the earlier list is untouched.
  ASSERT_EQ(view().model.starters.size(), 2u);
  EXPECT_EQ(view().model.starters[0].verb, "run");
}

TEST_F(HomeCalls, ActionsComeOutInOrderAndTheirTextsLastUntilTheNextIsTaken) {
  // The marker values show that a call on an empty queue returns false and also leaves the
  // caller's struct as it was.
  TVUHomeAction action{99, 98, "untouched", "untouched"};
  EXPECT_FALSE(tvu_home_next_action(home, &action));
  EXPECT_EQ(action.kind, 99u);
  EXPECT_EQ(action.value, 98u);
  EXPECT_STREQ(action.name, "untouched");

  view().queue(4, 0, "first", "one");
  view().queue(7, 3, "second", "two");
  ASSERT_TRUE(tvu_home_next_action(home, &action));
  EXPECT_EQ(action.kind, 4u);
  EXPECT_STREQ(action.name, "first");
  // The raw pointers are kept, not copies of the words, because they are read again after the
  // second action is taken.
  const char* firstName = action.name;
  const char* firstText = action.text;
  EXPECT_STREQ(firstText, "one");

  TVUHomeAction second{};
  ASSERT_TRUE(tvu_home_next_action(home, &second));
  EXPECT_EQ(second.kind, 7u);
  EXPECT_EQ(second.value, 3u);
  EXPECT_STREQ(second.name, "second");
  // The host was told the first texts last only until the next call; they now read the second's.
  EXPECT_STREQ(firstName, "second");
  EXPECT_STREQ(firstText, "two");
  EXPECT_FALSE(tvu_home_next_action(home, &second));
  EXPECT_FALSE(tvu_home_next_action(home, nullptr));
}

TEST_F(HomeCalls, TheSaveOnlyPaneStaysOnItsSheetAndAsksToBeClosed) {
  TVUViewHandle* pane = tvu_view_create(TVU_VIEW_HOME_PLACES, &platform);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(tvu_home_sheet(pane), 5u);
  // On the pane, closing leaves sheet 5 up and queues action 12 with empty texts, so it is the
  // host that takes the pane away.
  tvu_home_close_sheet(pane);
  EXPECT_EQ(tvu_home_sheet(pane), 5u);
  TVUHomeAction action{};
  ASSERT_TRUE(tvu_home_next_action(pane, &action));
  EXPECT_EQ(action.kind, 12u);
  EXPECT_STREQ(action.name, "");
  EXPECT_STREQ(action.text, "");
  // A new project never starts from the save pane.
  tvu_home_new_project(pane);
  EXPECT_EQ(tvu_home_sheet(pane), 5u);
  // TearDown destroys only the fixture's home view, so the pane made here needs its own destroy.
  tvu_view_destroy(pane);
}

TEST_F(HomeCalls, TheFolderChoiceNeedsTheOffer) {
  tvu_save_begin(home, "Game", nullptr);
  EXPECT_EQ(tvu_home_sheet(home), 5u);
  EXPECT_EQ(view().saveName, "Game");
  // A null place is stored as an empty string.
  EXPECT_EQ(view().savePlace, "");

  // The first number is the offer and the second the choice. With 0, 1 the choice is dropped; with
  // 1, 1 it is taken.
  tvu_save_set_folder_choice(home, 0, 1);
  EXPECT_FALSE(view().folderOffered);
  EXPECT_FALSE(view().saveAsFolder);
  tvu_save_set_folder_choice(home, 1, 1);
  EXPECT_TRUE(view().saveAsFolder);
}

TEST_F(HomeCalls, ConvertedNoticeAndStorageLineAreKept) {
  tvu_home_show_converted(home, 7, "/p/Game", "Game", nullptr);
  // Kind 7 is kept as 2, while kind 1 below stays 1.
  EXPECT_EQ(view().convertedKind, 2u);
  EXPECT_EQ(view().convertedPath, "/p/Game");
  EXPECT_EQ(view().convertedFrom, "");
  // The second notice replaces the first completely: its null path empties "/p/Game" instead of
  // leaving it.
  tvu_home_show_converted(home, 1, nullptr, nullptr, nullptr);
  EXPECT_EQ(view().convertedKind, 1u);
  EXPECT_EQ(view().convertedPath, "");

  // The flag is cleared by hand so that a 1 seen later can only come from the storage line calls.
  view().needsLayout = 0;
  tvu_home_set_storage_line(home, 0);
  EXPECT_EQ(view().needsLayout, 0) << "an unchanged line asks for no layout";
  tvu_home_set_storage_line(home, 1);
  EXPECT_TRUE(view().storageLine);
  EXPECT_EQ(view().needsLayout, 1);
}

TEST(HomeForeignHandle, EveryCallOnAForeignOrNullHandleDoesNothing) {
  registerHomeViews();
  const TVUPlatform platform{nullptr, nullptr};
  // makeHome returns null for this kind, so the handle holds a live view of another class. A null
  // check alone would not stop the home calls from using it.
  TVUViewHandle* files = tvu_view_create(TVU_VIEW_KIT, &platform);
  ASSERT_NE(files, nullptr);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  const TVUHomeItem item{"a", nullptr, nullptr, nullptr, 0};
  TVUHomeAction action{5, 6, "keep", "keep"};
  TVUViewHandle empty{nullptr, 0};
  // The cast gives the three entries one type; a bare nullptr would keep the list's element type
  // from being deduced.
  for (TVUViewHandle* handle : {files, static_cast<TVUViewHandle*>(nullptr), &empty}) {
    tvu_home_clear(handle, 0);
    tvu_home_add(handle, 0, &item);
    EXPECT_EQ(tvu_home_set_starters(handle, "[]", 2), 0u);
    tvu_home_set_cover(handle, 0, "a", bytes, sizeof bytes);
    tvu_home_set_app_icon(handle, bytes, sizeof bytes);
    EXPECT_FALSE(tvu_home_has_cover(handle, 0, "a"));
    tvu_home_set_storage_line(handle, 1);
    tvu_home_show_converted(handle, 1, "p", "m", "f");
    tvu_home_show_whats_new(handle);
    EXPECT_FALSE(tvu_home_whats_new_shown(handle));
    tvu_home_set_platform(handle, 2);
    tvu_home_set_query(handle, "q");
    tvu_home_new_project(handle);
    EXPECT_EQ(tvu_home_sheet(handle), 0u);
    tvu_home_close_sheet(handle);
    tvu_home_arrive(handle, 1, "n", "o");
    tvu_save_begin(handle, "n", "p");
    tvu_save_set_folder_choice(handle, 1, 1);
    EXPECT_FALSE(tvu_home_next_action(handle, &action));
  }
  // Checked after the loop, so the markers must have survived all three handles.
  EXPECT_EQ(action.kind, 5u);
  EXPECT_STREQ(action.name, "keep");
  tvu_view_destroy(files);
}

}  // namespace
}  // namespace tvu::home
