// The publish sheet over a project window, shown as it would be with the
// account built: its requests carried out (saving the project, links, signing
// in, the web export) and every one recorded; and the project
// window's publish command, which opens nothing in this build.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/whole_file.h"
#include "platform/zip/zip_archive.h"
#include "shells/linux/app/sheets/project_sheets.h"
#include "shells/linux/app/sheets/publish_sheet.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"

namespace {

using tavlo_sheets::PublishSheet;

// Each test starts with the publish sheet presented over a window of the project Sky Hop. The
// callbacks append to one list, events, so a test can check what ran and in which order.
class PublishSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the code below would go on to use a context that was never made.
    if (HasFatalFailure()) return;
    parent = projectWindow(project("Sky Hop"));
    ASSERT_NE(parent, nullptr);
    sheet = PublishSheet::make(*context, parent->session().shared_from_this(), parentOf(parent));
    ASSERT_NE(sheet, nullptr);
    sheet->onClose = [this] { events.push_back("closed"); };
    sheet->onSignIn = [this](const std::string& title) {
      // The window is looked at while the callback runs, so an entry without the suffix shows that
      // the sheet was already hidden by then.
      events.push_back(std::string("sign in ") + title + (sheet->window().shown() ? " (still shown)" : ""));
    };
    sheet->onExportWeb = [this] {
      events.push_back(std::string("export web") + (sheet->window().shown() ? " (still shown)" : ""));
    };
    sheet->present();
  }
  void TearDown() override {
    // The test's own hold must go first: the base TearDown runs the loop task that frees sheets
    // while the context and the project window still exist.
    sheet.reset();
    SheetTest::TearDown();
  }

  tavlo_app::ProjectWindow* parent = nullptr;
  std::shared_ptr<PublishSheet> sheet;
  std::vector<std::string> events;
};

TEST_F(PublishSheetTest, SavingTheProjectFromTheViewWritesItsArchiveUnderTheGamesName) {
  const float reported = tvu_view_sheet_height(sheet->view());
  ASSERT_GE(reported, 160.0f);
  // The view reports a fractional height and the window has whole units, so it is rounded up:
  // 300.2 would need 301, and 300 would cut off the last row.
  EXPECT_EQ(heightOf(sheet->window().sdlWindow()), static_cast<int>(std::ceil(reported)));
  EXPECT_EQ(parent->sheet, &sheet->window().window());

  const std::string written = scratch("Sky Hop.tavlo");
  // The answer has to be queued before the click, because the save chooser takes it at once and an
  // empty list counts as a cancel.
  answers.push_back(written);
  ASSERT_TRUE(click(sheet->window(), "publish.exportProject"));
  // The click travels through the X server, so its effect shows only after the loop has been
  // pumped. The direct act calls below need no such wait.
  ASSERT_TRUE(pollUntil([&] { return !sheet->written.empty(); })) << "the click saved nothing";
  EXPECT_EQ(suggested, std::vector<std::string>{"Sky Hop.tavlo"});
  EXPECT_EQ(offered, std::vector<std::string>{"tavlo"});
  EXPECT_EQ(sheet->written, std::vector<std::string>{written});
  // The read is capped at 64 MiB (64 shifted left by 20 bits, 67,108,864 bytes).
  const auto bytes = tavlo_files::readWholeFile(written, 64u << 20);
  ASSERT_TRUE(bytes.has_value());
  const auto zip = tavlo_zip::ZipArchive::open(*bytes);
  ASSERT_TRUE(zip.has_value()) << "the saved file is no project archive";
  EXPECT_TRUE(zip->read("main.py").has_value());
  EXPECT_EQ(sheet->requests, std::vector<std::string>{"export-project"});
  picture(*parent, sheet->window(), pictureFile("publish-sheet.png"));

  // A place that cannot be written beeps; a cancelled chooser does nothing.
  answers.push_back(scratch("no such folder/x.tavlo"));
  // The two act calls take these answers in order, the unwritable path and then the cancel, so a
  // total of one beep shows that the cancel was silent.
  answers.push_back(std::nullopt);
  sheet->act("export-project", "");
  sheet->act("export-project", "");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(sheet->written.size(), 1u);
  EXPECT_EQ(events, std::vector<std::string>{});
}

TEST_F(PublishSheetTest, LinksOpenOnlyAsWebPagesAndEveryRequestIsRecorded) {
  const struct {
    const char* name;
    const char* target;
  } asked[] = {
      {"copy-link", ""},
      {"copy-link", "https://play.test/g/1"},
      {"open-page", "mailto:x"},
      {"open-page", "file:///etc/passwd"},
      {"open-page", "https://play.test/g/1"},
      {"publish-now", "x"},
  };
  for (const auto& a : asked) sheet->act(a.name, a.target);
  EXPECT_EQ(copied, std::vector<std::string>{"https://play.test/g/1"}) << "an empty link copies nothing";
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.test/g/1"});
  // A request is recorded even when nothing is done about it, as its name alone for an empty
  // target and as name:target otherwise.
  EXPECT_EQ(sheet->requests,
            (std::vector<std::string>{"copy-link", "copy-link:https://play.test/g/1", "open-page:mailto:x",
                                      "open-page:file:///etc/passwd", "open-page:https://play.test/g/1",
                                      "publish-now:x"}));
  EXPECT_TRUE(sheet->window().shown());
  EXPECT_EQ(beeps, 0);
}

TEST_F(PublishSheetTest, SigningInClosesTheSheetFirstAndCloseRunsItsCallbackOnce) {
  ASSERT_TRUE(click(sheet->window(), "publish.signIn"));
  ASSERT_TRUE(pollUntil([&] { return !events.empty(); }));
  // "closed" has to come first, and the missing "(still shown)" confirms that the window was
  // hidden before sign-in began.
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "sign in Sky Hop"}));
  EXPECT_FALSE(sheet->window().shown());
  EXPECT_EQ(parent->sheet, nullptr) << "the window takes input again";
  // These three calls come after the sheet has closed. They add neither an event nor a request, so
  // onClose does not run twice and the web export does not start.
  sheet->close();
  sheet->act("done", "");
  sheet->act("export-web", "");
  EXPECT_EQ(events.size(), 2u) << "a closed sheet does nothing more";
  EXPECT_EQ(sheet->requests, std::vector<std::string>{"sign-in"});
}

TEST_F(PublishSheetTest, TheWebExportInsteadClosesTheSheetBeforeItOpens) {
  sheet->act("export-web", "");
  EXPECT_EQ(events, (std::vector<std::string>{"closed", "export web"}));
}

TEST_F(PublishSheetTest, WithoutTheAccountThePublishCommandOpensNothing) {
  sheet->close();
  // The count is taken after the fixture's own sheet is closed and just before the command, so the
  // comparison below is about the command alone.
  const std::size_t open = context->open.size();
  tavlo_sheets::ProjectSheets sheets(*context, *parent);
  EXPECT_TRUE(sheets.perform("file.publish")) << "the command is the sheets' to take";
  EXPECT_EQ(sheets.publishing, nullptr);
  EXPECT_EQ(context->open.size(), open);
  EXPECT_EQ(beeps, 0);
}

}  // namespace
