// The export sheet's model over a real export view: what the view is told
// about builds and shares, which share answers count, what is copied and
// reported, and the open requests it hands on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_export.h"
#include "editor/capi/tvu_settings.h"
#include "editor/capi/view_handle.h"
#include "editor/export/view/export_view.h"
#include "shells/linux/host/host_export_sheet.h"
#include "shells/linux/host/tests/resource_scratch.h"
#include "shells/linux/host/tests/share_loop.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostExportSheet;
using tavlo_host::HostShareResult;
using tavlo_test::FixtureAnswer;

// Puts the sheet's model over a real export view and checks both ends: the state and message the
// view is told, and the links and results the callbacks receive. Builds run at once on a small
// archive with only the web runtime in place. Shares go to a local server whose answers can be
// held back, so a test can start a second share, switch the view or close the sheet while an
// upload is still running.
class HostExportSheetTest : public tavlo_host_test::ResourceScratch, public tavlo_host_test::ShareLoop {
 protected:
  void SetUp() override {
    ResourceScratch::SetUp();
    for (const char* name : {"tavlo.js", "tavlo.wasm", "index.html"}) {
      file(std::string("bundle/Runtimes/WebFull/") + name, std::string("web ") + name);
    }
    file("bundle/export-licenses.txt", "licences");
    view = tvu_view_create(TVU_VIEW_EXPORT, nullptr);
    ASSERT_NE(view, nullptr);
    sheet = HostExportSheet::over(view, 2, true);
  }
  void TearDown() override {
    // The sheet works over a view it does not own, so it goes first and the view is destroyed
    // here.
    sheet.reset();
    tvu_view_destroy(view);
    ResourceScratch::TearDown();
  }

  // Looks behind the C handle at the view's own fields. The states these tests meet are 0 for
  // idle, 2 for a finished build, 3 for a failure, 4 while an upload runs and 5 for a shared link.
  const tvu::ExportView& shown() const { return *dynamic_cast<const tvu::ExportView*>(tvu::viewOf(view)); }

  // Starts a share of a small project; its copies and reports are counted under `attempt`.
  void share(int attempt, std::optional<std::vector<std::uint8_t>> archive = project(),
             const std::string& path = "/share") {
    sheet->share(
        archive, "Game", service("test-key", path), session, post,
        [this](const std::string& link) { copied.push_back(link); },
        [this, attempt](HostShareResult result) { reports.emplace_back(attempt, std::move(result)); });
  }
  // The smallest project the tests need. Its title, "Forest Run", is what the view shows as the
  // game, not the "Game" passed in beside the archive.
  static std::vector<std::uint8_t> project() {
    return tavlo_test::ZipWriter().add("settings.tavloproj", R"({"title": "Forest Run"})").add("main.py", "").finish();
  }

  TVUViewHandle* view = nullptr;
  std::shared_ptr<HostExportSheet> sheet;
  std::vector<std::string> copied;
  std::vector<std::pair<int, HostShareResult>> reports;
  // The key becomes the last part of the shared link: the server's address followed by
  // "/0123456789ab/".
  const std::string goodAnswer = R"({"key": "0123456789ab"})";
};

TEST_F(HostExportSheetTest, AProjectThatCouldNotBePackedFailsTheBuildAndTheShare) {
  tvu_view_export_setup(view, 0);
  const auto made = sheet->build(0, std::nullopt, "Game");
  EXPECT_FALSE(made.zip.has_value());
  EXPECT_EQ(made.error, "The project could not be packed");
  EXPECT_EQ(made.fileName, "");
  EXPECT_EQ(shown().state, 3u);
  EXPECT_EQ(shown().message, "The project could not be packed");

  tvu_view_export_setup(view, 2);
  share(1, std::nullopt);
  ASSERT_EQ(reports.size(), 1u);
  // The share fails before any upload: it is reported with status 0, and the server sees no
  // request.
  EXPECT_EQ(reports[0].second.code, tavlo_host::kShareUnreadable);
  EXPECT_EQ(reports[0].second.status, 0);
  EXPECT_EQ(shown().state, 3u);
  EXPECT_EQ(shown().message, "The project could not be packed");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HostExportSheetTest, ABuildTellsTheViewTheGameOrTheExportersWords) {
  tvu_view_export_setup(view, 0);
  const auto made = sheet->build(0, project(), "Game");
  ASSERT_TRUE(made.zip.has_value()) << made.error;
  EXPECT_EQ(shown().game, "Forest Run");
  sheet->ready("Forest Run (Web).zip");
  EXPECT_EQ(shown().state, 2u);
  EXPECT_EQ(shown().message, "Forest Run (Web).zip");

  // The fixture wrote runtime files for the web only, so a Windows build has nothing to pack and
  // its error becomes the view's message.
  const auto windows = sheet->build(1, project(), "Game");
  EXPECT_FALSE(windows.zip.has_value());
  EXPECT_EQ(shown().state, 3u);
  EXPECT_EQ(shown().message, "Windows runtime not found");
  sheet->idle();
  EXPECT_EQ(shown().state, 0u);
}

// The sheet learns with every build what the game lacks, and nothing after one that lacks nothing.
TEST_F(HostExportSheetTest, ABuildTellsTheViewWhatTheGameLacks) {
  tvu_view_export_setup(view, 0);
  const auto lacking = tavlo_test::ZipWriter()
                           .add("settings.tavloproj", R"({"title": "Forest Run"})")
                           .add("main.py", "def start():\n    world.spawn(sprite=Sprite(\"ghost\"))\n")
                           .finish();
  ASSERT_TRUE(sheet->build(0, lacking, "Game").zip.has_value());
  EXPECT_NE(shown().warning.find("\u201Cghost\u201D"), std::string::npos) << shown().warning;
  // A second build by the same sheet, so the empty warning shows that the earlier one was cleared
  // and not merely never set.
  ASSERT_TRUE(sheet->build(0, project(), "Game").zip.has_value());
  EXPECT_EQ(shown().warning, "");
}

TEST_F(HostExportSheetTest, OfTwoSharesInARowOnlyTheSecondShowsCopiesAndReports) {
  server.answer("/share", FixtureAnswer::with(201, goodAnswer).heldBack());
  share(1);
  EXPECT_EQ(shown().state, 4u);
  // Waits until the first upload has reached the server before starting the second, so both are
  // truly under way when the answers are released.
  ASSERT_TRUE(server.waitForRequests(1, 20));
  share(2);
  ASSERT_TRUE(server.waitForRequests(2, 20));
  server.release();
  // Waits for both uploads to finish. After only one, the first share's silence would prove
  // nothing.
  ASSERT_TRUE(driveUntilRan(2));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, 2);
  EXPECT_EQ(reports[0].second.code, 0);
  const std::string link = server.url("/0123456789ab/");
  EXPECT_EQ(copied, std::vector<std::string>{link});
  EXPECT_EQ(shown().state, 5u);
  EXPECT_EQ(shown().message, link);
  EXPECT_EQ(sheet->link(), link);
}

TEST_F(HostExportSheetTest, AnAbandonedUploadsAnswerChangesNothing) {
  // Forgotten, the view switched to web, or the sheet closed while it ran.
  const struct {
    const char* what;
    int way;
  } cases[] = {{"forget", 0}, {"switched to web", 1}, {"closed", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tvu_view_export_setup(view, 2);
    // Makes the sheet again if an earlier case closed it, so the cases can stand in any order.
    if (!sheet) sheet = HostExportSheet::over(view, 2, true);
    server.answer("/share", FixtureAnswer::with(201, goodAnswer).heldBack());
    // The count of finished uploads runs on through the cases, so each one waits for one more than
    // it started with.
    const int before = *ran;
    share(1);
    const std::uint32_t state = shown().state;
    if (c.way == 0) sheet->forget();
    if (c.way == 1) tvu_view_export_setup(view, 0);
    // Watches the sheet without holding it. In the closing case it must expire at once, with the
    // answer still held back, which shows that the running upload has no owning reference to it.
    std::weak_ptr<HostExportSheet> weak = sheet;
    if (c.way == 2) sheet.reset();
    EXPECT_EQ(weak.expired(), c.way == 2) << "an upload keeps no sheet alive";
    server.release();
    ASSERT_TRUE(driveUntilRan(before + 1));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(copied.empty());
    if (c.way == 0) {
      EXPECT_EQ(shown().state, state);
    }
    // The switch put the view back to idle, and the late answer must not move it on to a shared
    // link.
    if (c.way == 1) {
      EXPECT_EQ(shown().state, 0u);
    }
    if (sheet) {
      EXPECT_FALSE(sheet->link().has_value());
    }
  }
}

TEST_F(HostExportSheetTest, AFailedUploadShowsItsWordsAndReportsItsResult) {
  server.answer("/share", FixtureAnswer::with(429));
  share(1);
  ASSERT_TRUE(drive([this] { return !reports.empty(); }));
  EXPECT_EQ(reports[0].second.code, tavlo_host::kShareTooMany);
  EXPECT_EQ(shown().state, 3u);
  EXPECT_EQ(shown().message, tvu_share_words(4, 429));
  EXPECT_TRUE(copied.empty());
}

// The link is built from the share address, and the braces in this path make it no valid address.
// The upload itself succeeded, so the report carries code 0, while the view shows a failure and
// nothing is copied or kept as the link.
TEST_F(HostExportSheetTest, ALinkThatIsNoAddressFailsWithTheWordsOfAnOddAnswer) {
  server.answer("/a{b}/share", FixtureAnswer::with(201, goodAnswer));
  share(1, project(), "/a{b}/share");
  ASSERT_TRUE(drive([this] { return !reports.empty(); }));
  EXPECT_EQ(reports[0].second.code, 0) << "reported as received";
  EXPECT_EQ(shown().state, 3u);
  EXPECT_EQ(shown().message, tvu_share_words(6, 200));
  EXPECT_FALSE(sheet->link().has_value());
  EXPECT_TRUE(copied.empty());
}

// The serial tells a new request from a frame that repeats the old one: 7 is handed on once and
// then ignored. Later frames show that a new serial is not enough, since 8 has no name and 9 has
// another kind, and that serial 0 hands on nothing.
TEST_F(HostExportSheetTest, AnOpenRequestIsHandedOnOnce) {
  TVUFrame frame{};
  frame.open_kind = 2;
  frame.open_serial = 7;
  frame.open_name = "web";
  EXPECT_EQ(sheet->answer(frame), "web");
  EXPECT_EQ(sheet->answer(frame), std::nullopt);
  frame.open_serial = 8;
  frame.open_name = nullptr;
  EXPECT_EQ(sheet->answer(frame), std::nullopt);
  frame.open_serial = 9;
  frame.open_kind = 3;
  frame.open_name = "web";
  EXPECT_EQ(sheet->answer(frame), std::nullopt);
  frame.open_serial = 0;
  frame.open_kind = 2;
  EXPECT_EQ(sheet->answer(frame), std::nullopt);
}

// A sheet from `make` creates its view and destroys it when it ends, unlike one from `over`, whose
// view belongs to the caller.
TEST_F(HostExportSheetTest, AModelMakesAndEndsAViewOfItsOwn) {
  auto own = HostExportSheet::make(nullptr, 1, true, false);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->owned());
  EXPECT_EQ(tvu_view_export_kind(own->view()), 1u);
  EXPECT_FALSE(sheet->owned());
  own.reset();  // the sanitizer would report a view left behind
}

}  // namespace
