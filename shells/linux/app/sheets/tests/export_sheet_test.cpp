// The export sheet over a project window: its height follows the export
// view's, a web export clicked in the view suggests the game's archive name
// and writes a ZIP holding the game, and the buttons that have nothing to act
// on change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/capi/view_handle.h"
#include "editor/export/view/export_view.h"
#include "platform/files/whole_file.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/app/sheets/export_sheet.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"

namespace {

using tavlo_sheets::ExportSheet;

class ExportSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      file(std::string("bundle/Runtimes/WebFull/") + name, std::string("web ") + name);
    }
    file("bundle/export-licenses.txt", "licences");
    parent = projectWindow(project("Game"));
    ASSERT_NE(parent, nullptr);
    sheet = ExportSheet::make(*context, parent->session().shared_from_this(), parentOf(parent), 0);
    ASSERT_NE(sheet, nullptr);
    sheet->onClose = [this] { ++closes; };
    sheet->present();
  }
  void TearDown() override {
    sheet.reset();
    SheetTest::TearDown();
  }
  const tvu::ExportView& shown() const {
    return *dynamic_cast<const tvu::ExportView*>(tvu::viewOf(sheet->window().view()));
  }

  tavlo_app::ProjectWindow* parent = nullptr;
  std::shared_ptr<ExportSheet> sheet;
  int closes = 0;
};

TEST_F(ExportSheetTest, AWebExportSuggestsTheGamesNameAndWritesAZipHoldingTheGame) {
  // The first frame was built as the sheet opened: its height is the view's.
  const float reported = tvu_view_sheet_height(sheet->window().view());
  ASSERT_GE(reported, 160.0f);
  EXPECT_EQ(heightOf(sheet->window().sdlWindow()), static_cast<int>(std::ceil(reported)));
  EXPECT_EQ(parent->sheet, &sheet->window().window());

  const std::string written = scratch("out/Game (Web).zip");
  std::filesystem::create_directories(scratch("out"));
  answers.push_back(written);
  ASSERT_TRUE(click(sheet->window(), "export.build"));
  ASSERT_TRUE(pollUntil([&] { return !suggested.empty(); })) << "the click never asked where to save";
  EXPECT_EQ(suggested, std::vector<std::string>{"Game (Web).zip"});
  EXPECT_EQ(offered, std::vector<std::string>{"zip"});
  EXPECT_EQ(shown().state, tavlo_host::kExportReady);
  EXPECT_EQ(shown().message, "Game (Web).zip");
  EXPECT_EQ(sheet->model().written, written);

  const auto bytes = tavlo_files::readWholeFile(written, 64u << 20);
  ASSERT_TRUE(bytes.has_value());
  const auto zip = tavlo_zip::ZipArchive::open(*bytes);
  ASSERT_TRUE(zip.has_value()) << "the written file is no ZIP";
  EXPECT_TRUE(zip->read("game.tavlo").has_value());

  // Revealing opens the folder that holds it.
  sheet->act("reveal");
  EXPECT_EQ(opened, std::vector<std::string>{scratch("out")});
  picture(*parent, sheet->window(), pictureFile("export-sheet.png"));
}

TEST_F(ExportSheetTest, ButtonsWithNothingToActOnChangeNothingAndDoneClosesOnce) {
  EXPECT_EQ(tavlo_sheets::suggestedExportName(""), "Export.zip");
  sheet->act("reveal");
  sheet->act("share-link");
  sheet->act("copy-link");
  sheet->act("open-link");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(copied.empty());

  // A cancelled chooser takes the view back to idle.
  answers.push_back(std::nullopt);
  sheet->act("web");
  ASSERT_EQ(suggested.size(), 1u);
  EXPECT_EQ(shown().state, tavlo_host::kExportIdle);
  EXPECT_FALSE(sheet->model().written.has_value());

  const auto before = std::make_tuple(shown().state, shown().message, suggested.size(), beeps);
  sheet->act("share-instead");
  sheet->act("project");
  EXPECT_EQ(std::make_tuple(shown().state, shown().message, suggested.size(), beeps), before);
  EXPECT_TRUE(sheet->window().shown());

  // Linux configures no share service: a share ends in the core's words for that.
  std::vector<tavlo_host::HostShareResult> shares;
  sheet->onShared = [&](tavlo_host::HostShareResult result) { shares.push_back(result); };
  tvu_view_export_setup(sheet->window().view(), 2);
  sheet->act("share");
  ASSERT_TRUE(pollUntil([&] { return !shares.empty(); }));
  EXPECT_EQ(shares[0].code, tavlo_host::kShareUnavailable);
  EXPECT_EQ(shown().state, tavlo_host::kExportFailed);
  EXPECT_EQ(shown().message, shares[0].words());
  sheet->act("share-link");
  EXPECT_TRUE(copied.empty()) << "no link was shared";

  ASSERT_TRUE(click(sheet->window(), "export.done"));
  ASSERT_TRUE(pollUntil([&] { return closes > 0; }));
  EXPECT_FALSE(sheet->window().shown());
  EXPECT_EQ(parent->sheet, nullptr) << "the window takes input again";
  sheet->close();
  sheet->act("done");
  EXPECT_EQ(closes, 1);
}

}  // namespace
