// The new-asset sheet: its height follows its parent's, the flow's end (a
// creation or a cancel) closes it and stops its polling, and a chosen file
// that is no font is named in the alert.
#include <gtest/gtest.h>

#include <fstream>

#include "shells/linux/app/sheets/new_asset_sheet.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"

namespace {

using tavlo_sheets::NewAssetSheet;

class NewAssetSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (HasFatalFailure()) return;
    session = project("Hop");
    ASSERT_NE(session, nullptr);
  }
  void TearDown() override {
    // The session's renderers go before the window system's device.
    session.reset();
    SheetTest::TearDown();
  }
  // A plain window of `height` points to begin the sheet on.
  std::unique_ptr<tavlo_app::PaneWindow> plainWindow(int height) {
    std::string error;
    auto window = tavlo_app::PaneWindow::open(*system, TVU_VIEW_APP_SETTINGS, fonts, "Parent", 800, height, nullptr,
                                              nullptr, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
  }
  std::shared_ptr<NewAssetSheet> open(tavlo_sheets::SheetParent parent, const std::string& kind = "script") {
    auto sheet = NewAssetSheet::make(*context, session, parent, kind);
    EXPECT_NE(sheet, nullptr);
    if (sheet != nullptr) sheet->onClose = [this] { ++closes; };
    return sheet;
  }

  std::shared_ptr<tavlo_host::HostSession> session;
  int closes = 0;
};

TEST_F(NewAssetSheetTest, TheSheetIsEightyPointsShorterThanItsParentUpTo560) {
  for (const auto& [parentHeight, expected] : {std::pair{500, 420}, std::pair{900, 560}}) {
    auto parent = plainWindow(parentHeight);
    ASSERT_NE(parent, nullptr);
    auto sheet = open({parent.get(), &parent->port()});
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(heightOf(sheet->window().sdlWindow()), expected) << "over a parent " << parentHeight << " high";
    sheet.reset();
  }
}

TEST_F(NewAssetSheetTest, TheFlowsEndClosesTheSheetAndStopsItsPolling) {
  auto* window = projectWindow(session);
  ASSERT_NE(window, nullptr);
  auto made = open(parentOf(window));
  ASSERT_NE(made, nullptr);
  made->present();
  EXPECT_TRUE(made->polling());
  ASSERT_TRUE(tvu_new_asset_set_name(made->window().view(), "player"));
  ASSERT_TRUE(tvu_new_asset_create(made->window().view()));
  poll();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(made->polling());
  EXPECT_FALSE(made->window().shown());
  EXPECT_EQ(window->sheet, nullptr);
  EXPECT_TRUE(session->fileText("player.py").has_value()) << "the script was made in the project";

  // Escape in the view cancels the flow, which closes the sheet just the same.
  auto cancelled = open(parentOf(window));
  ASSERT_NE(cancelled, nullptr);
  cancelled->present();
  ASSERT_TRUE(pumpUntil([&] { return !cancelled->window().pane().unshownFrame; }));
  const std::string target = xWindow(cancelled->window().sdlWindow());
  ASSERT_TRUE(xdotool("windowfocus --sync " + target));
  ASSERT_TRUE(pumpUntil([&] { return cancelled->window().window().port().focused(); }));
  ASSERT_TRUE(xdotool("key Escape"));
  ASSERT_TRUE(pollUntil([&] { return closes == 2; })) << "the cancel never closed the sheet";
  EXPECT_FALSE(cancelled->polling());
}

TEST_F(NewAssetSheetTest, AChosenFileThatIsNoFontIsNamedInTheAlert) {
  auto* window = projectWindow(session);
  ASSERT_NE(window, nullptr);
  auto sheet = open(parentOf(window), "font");
  ASSERT_NE(sheet, nullptr);
  const std::string notes = scratch("notes.txt");
  std::ofstream(notes) << "not a font";
  answers = {std::nullopt, notes};
  sheet->chooseFont();
  EXPECT_EQ(offered, (std::vector<std::string>{"ttf", "otf"}));
  EXPECT_TRUE(alerts.empty()) << "choosing nothing does nothing";
  sheet->chooseFont();
  EXPECT_EQ(alerts, std::vector<std::string>{"\u201Cnotes.txt\u201D is not a font Tavlo can read."});
}

}  // namespace
