// The export sheet through its C calls, its targets and its accessibility
// text: the modes offered, the work asked of the host, the states the host
// reports, the keys, the sheet window, and the download sheet.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/export/view/export_view.h"
#include "editor/kit/view.h"

namespace {

// Works the export sheet the way a host does and checks what it answers with: its targets, its
// accessibility text and the requests it leaves in the frame. The fixture makes one view per test
// and destroys it afterwards. A test usually presses a target or sends a key, reads the request
// from the next frame, then plays the host by setting a state, and looks at the targets again.
// Requests are told apart by a serial the fixture remembers, so a request a test does not care
// about has to be read out before the one it checks.
constexpr const char* kLink = "https://share.example/0123456789ab/";

// The tests pass kinds and states as bare numbers. Kinds: 0 is web, 1 Windows, 2 share, 3 the
// project row of the download sheet. States: 0 is idle, 1 building, 2 ready, 3 failed, 4
// uploading, 5 a finished link.
class ExportSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    const TVUPlatform fixed{nullptr, nullptr};
    handle = tvu_view_create(TVU_VIEW_EXPORT, &fixed);
    // A fatal failure here keeps the test body from running with a null handle.
    ASSERT_NE(handle, nullptr);
    tvu_view_set_size(handle, 520, 560);
  }
  void TearDown() override { tvu_view_destroy(handle); }

  tvu::View& view() { return *tvu::viewOf(handle); }
  // The cast is unchecked; it holds because SetUp creates the handle as TVU_VIEW_EXPORT.
  tvu::ExportView& sheet() { return static_cast<tvu::ExportView&>(view()); }

  // Lays the view out first, so the search sees the targets of the current state. The result
  // points into the view's own target array, so look it up again after anything that changes the
  // sheet. Null means the sheet does not offer that target now.
  const tvu::Target* target(std::string_view name) {
    view().ensureLayout();
    const int32_t at = view().targets.find(tvu::targetId(std::string(name).c_str()));
    return at < 0 ? nullptr : &view().targets.targets[at];
  }
  // A missing target reads as "(none)", so a comparison fails with readable words instead of a
  // null pointer.
  std::string label(std::string_view name) {
    const tvu::Target* t = target(name);
    return t != nullptr ? view().targets.text(t->label) : "(none)";
  }
  // Presses a target as a click on it would; false when there is none.
  bool press(std::string_view name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    const tvu::Target copy = *t;  // a press lays the view out again
    return view().activate(copy, tvu::kActionPress);
  }
  bool key(uint32_t code) {
    // Value initialisation zeroes the other fields, so the key arrives with nothing else set.
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    return tvu_view_handle_event(handle, &e);
  }
  // Builds the text anew, then reads it in two calls: the first, without a buffer, gives the
  // length, and the second fills a buffer one byte longer. The resize cuts that spare byte off
  // again.
  std::string access() {
    tvu_view_access_build(handle);
    std::string text(tvu_view_access_text(handle, nullptr, 0) + 1, '\0');
    text.resize(tvu_view_access_text(handle, text.data(), static_cast<uint32_t>(text.size())));
    return text;
  }
  // The name of the host request made since the last call, or "" when none was.
  std::string request() {
    const TVUFrame* frame = tvu_view_frame(handle, 0);
    // Only the newest serial is compared, so if two requests are made between calls, the earlier
    // one goes unseen.
    if (frame->open_serial == seenSerial) return "";
    seenSerial = frame->open_serial;
    EXPECT_EQ(frame->open_kind, 2u);
    return frame->open_name;
  }

  TVUViewHandle* handle = nullptr;
  uint32_t seenSerial = 0;
};

TEST_F(ExportSheet, ANewSheetOffersWebAndWindows) {
  EXPECT_EQ(tvu_view_export_kind(handle), 0u);
  EXPECT_EQ(label("export.title"), "Export");
  EXPECT_NE(target("export.mode.web"), nullptr);
  EXPECT_NE(target("export.mode.windows"), nullptr);
  EXPECT_EQ(target("export.mode.share"), nullptr);
  EXPECT_NE(target("export.mode.web")->flags & tvu::kTargetSelected, 0u);
  EXPECT_EQ(label("export.build"), "Build");
  EXPECT_EQ(target("export.footer"), nullptr);
  EXPECT_STREQ(view().accessName(), "Export");
}

TEST_F(ExportSheet, SetupForShareListsTheShareSegmentFirst) {
  // Setup with kind 2 both offers sharing and selects it, which also turns the title and the main
  // button to sharing.
  tvu_view_export_setup(handle, 2);
  EXPECT_EQ(tvu_view_export_kind(handle), 2u);
  EXPECT_EQ(label("export.title"), "Share");
  const std::string text = access();
  // Offsets in the accessibility text stand for reading order: the share segment has to come
  // before the web one.
  const size_t share = text.find("radio \"Instant Share\"");
  ASSERT_NE(share, std::string::npos) << text;
  EXPECT_LT(share, text.find("radio \"Export Web\""));
  EXPECT_NE(target("export.share"), nullptr);
  EXPECT_EQ(target("export.build"), nullptr);
  EXPECT_NE(label("export.description").find("share.tavlo.app"), std::string::npos);

  // Withdrawing the share goes back to the web.
  tvu_view_export_set_share(handle, 0);
  EXPECT_EQ(tvu_view_export_kind(handle), 0u);
  EXPECT_EQ(target("export.mode.share"), nullptr);
  // Offering the share again brings the segment back but does not select it; the kind stays 0.
  tvu_view_export_set_share(handle, 1);
  EXPECT_NE(target("export.mode.share"), nullptr);
  EXPECT_EQ(tvu_view_export_kind(handle), 0u);
}

TEST_F(ExportSheet, BuildingAsksTheHostAndHoldsTheModes) {
  // Takes in the serial of the new view, so the next call reports only what the press below
  // causes.
  request();
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(request(), "web");
  // No state has been set by the host yet: the press itself moves the sheet to building.
  EXPECT_EQ(label("export.status"), "Building\u2026");
  EXPECT_NE(access().find("Building\u2026"), std::string::npos);
  EXPECT_EQ(target("export.build"), nullptr);

  // The segment is still there and the press counts as handled, so the kind read next is what
  // shows that the mode was held.
  ASSERT_TRUE(press("export.mode.windows"));
  EXPECT_EQ(tvu_view_export_kind(handle), 0u) << "no mode changes while building";
  EXPECT_EQ(label("export.status"), "Building\u2026");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_EQ(request(), "") << "Return starts nothing while building";

  // What the text argument means depends on the state: a file name for 2, the failure's words for
  // 3, the address for 5.
  tvu_view_export_set_state(handle, 2, "Hop (Web).zip");
  EXPECT_EQ(label("export.status"), "Ready");
  EXPECT_EQ(label("export.file"), "Hop (Web).zip");
  ASSERT_TRUE(press("export.reveal"));
  EXPECT_EQ(request(), "reveal");
  EXPECT_NE(label("export.footer").find("Your web build is ready."), std::string::npos);

  // Another mode when idle starts afresh.
  ASSERT_TRUE(press("export.mode.windows"));
  EXPECT_EQ(tvu_view_export_kind(handle), 1u);
  EXPECT_EQ(target("export.file"), nullptr);
  EXPECT_EQ(sheet().message, "");
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(request(), "windows");
}

// What the built game lacks is said beside the ready export, never while it builds.
TEST_F(ExportSheet, AReadyExportSaysWhatTheGameLacks) {
  const char* lacking =
      "The code uses files this game does not have (pictures \u201Cball\u201D); the exported game stops when it "
      "first asks for one of them.";
  ASSERT_TRUE(press("export.build"));
  // The warning is kept while the sheet builds and appears once state 2 arrives. A null warning
  // clears it without changing the state.
  tvu_view_export_set_warning(handle, lacking);
  EXPECT_EQ(target("export.warning"), nullptr);
  tvu_view_export_set_state(handle, 2, "Hop (Web).zip");
  EXPECT_EQ(label("export.warning"), lacking);
  EXPECT_NE(access().find("\u201Cball\u201D"), std::string::npos);
  tvu_view_export_set_warning(handle, nullptr);
  EXPECT_EQ(target("export.warning"), nullptr);
}

TEST_F(ExportSheet, StatesTheSheetCannotShowAreIdle) {
  struct Case {
    uint32_t setup;
    uint32_t state;
    uint32_t shown;
  };
  // A link needs the share kind, so state 5 shows as 5 after setup 2 but as 0 after setup 0 or 1.
  // State 7 is shown as idle for either kind tried, while 3 and 4 are kept as given.
  const Case cases[] = {{0, 5, 0}, {1, 5, 0}, {0, 7, 0}, {2, 7, 0}, {2, 5, 5}, {2, 4, 4}, {0, 3, 3}};
  for (const Case& c : cases) {
    tvu_view_export_setup(handle, c.setup);
    tvu_view_export_set_state(handle, c.state, kLink);
    EXPECT_EQ(sheet().state, c.shown) << c.setup << " " << c.state;
    EXPECT_EQ(target("export.link") != nullptr, c.shown == 5) << c.setup << " " << c.state;
    // A button that starts work is there only when the sheet is idle or has failed.
    EXPECT_EQ(target("export.build") != nullptr || target("export.share") != nullptr, c.shown == 0 || c.shown == 3);
  }
}

TEST_F(ExportSheet, ASharedLinkArrivesCopiedAndOffersItsButtons) {
  tvu_view_export_setup(handle, 2);
  request();
  ASSERT_TRUE(press("export.share"));
  EXPECT_EQ(request(), "share");
  tvu_view_export_set_state(handle, 4, nullptr);
  EXPECT_EQ(label("export.status"), "Uploading\u2026");
  tvu_view_export_set_state(handle, 5, kLink);
  EXPECT_EQ(label("export.link"), kLink);
  // The copy button reads "Copied" as soon as the link arrives, before anyone presses it.
  EXPECT_EQ(label("export.copyLink"), "Copied");
  EXPECT_NE(access().find("Copied"), std::string::npos);
  EXPECT_NE(label("export.footer").find("7 days"), std::string::npos);
  const struct {
    const char* target;
    const char* asked;
  } buttons[] = {{"export.copyLink", "copy-link"}, {"export.openLink", "open-link"},
                 {"export.shareLink", "share-link"}, {"export.done", "done"}};
  // None of these presses changes the layout, not even "done": the sheet only asks, and the
  // measurements below still find the buttons.
  for (const auto& b : buttons) {
    ASSERT_TRUE(press(b.target)) << b.target;
    EXPECT_EQ(request(), b.asked);
  }
  // The three link buttons share the width equally.
  const float w = target("export.copyLink")->x1 - target("export.copyLink")->x0;
  // One point of slack allows for rounding when the width is split in three; the gap between
  // neighbours is 8.
  EXPECT_NEAR(target("export.shareLink")->x1 - target("export.shareLink")->x0, w, 1);
  EXPECT_NEAR(target("export.openLink")->x0 - target("export.copyLink")->x1, 8, 1);
  sheet().copied = false;
  // The field is set from outside the view, so the layout has to be marked for the label to be
  // built again.
  view().markLayout();
  EXPECT_EQ(label("export.copyLink"), "Copy Link");
  ASSERT_TRUE(press("export.copyLink"));
  EXPECT_EQ(label("export.copyLink"), "Copied");
}

TEST_F(ExportSheet, AFailureOffersARetryThatReturnStarts) {
  request();
  press("export.build");
  request();
  tvu_view_export_set_state(handle, 3, "Web runtime not found (WebFull)");
  // Only the label changes for a retry; the target keeps its name, and Return asks for the same
  // kind again.
  EXPECT_EQ(label("export.build"), "Retry Build");
  EXPECT_EQ(label("export.footer"), "Web runtime not found (WebFull)");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_EQ(request(), "web");
  EXPECT_EQ(sheet().state, 1u);
  EXPECT_EQ(target("export.footer"), nullptr);

  // Setup from the host changes the kind even while the sheet is building, unlike a press on a
  // mode.
  tvu_view_export_setup(handle, 2);
  tvu_view_export_set_state(handle, 3, "The share service is not reachable.");
  EXPECT_EQ(label("export.share"), "Retry Share");
}

TEST_F(ExportSheet, EscapeAlwaysAsksForDone) {
  for (uint32_t state : {0u, 1u, 2u, 3u}) {
    tvu_view_export_set_state(handle, state, "x");
    // Drains older requests, so the "done" below can only come from this round's Escape.
    request();
    EXPECT_TRUE(key(TVU_KEY_ESCAPE));
    EXPECT_EQ(request(), "done") << state;
  }
}

TEST_F(ExportSheet, TheCardCentresOrFillsASheetWindow) {
  tvu_view_set_size(handle, 1000, 900);
  view().ensureLayout();
  // The sheet array holds left, top, right and bottom. In a 1000 point view the card keeps its 460
  // points.
  EXPECT_FLOAT_EQ(sheet().sheet[2] - sheet().sheet[0], 460);
  EXPECT_GT(sheet().sheet[1], 16);
  tvu_view_set_sheet_window(handle, 1);
  tvu_view_set_size(handle, 520, 900);
  // Ask for the height before reading the edges: no other call here lays the view out after the
  // resize. The answer follows the content, 24 points below the Done button, and not the 900
  // points of the view.
  const float asked = tvu_view_sheet_height(handle);
  EXPECT_FLOAT_EQ(sheet().sheet[0], 0);
  EXPECT_FLOAT_EQ(sheet().sheet[1], 0);
  EXPECT_FLOAT_EQ(sheet().sheet[2], 520);
  EXPECT_FLOAT_EQ(asked, sheet().sheet[3]);
  EXPECT_FLOAT_EQ(target("export.done")->y1 + 24, asked);
  // The height follows what the sheet shows.
  tvu_view_export_setup(handle, 2);
  tvu_view_export_set_state(handle, 5, kLink);
  EXPECT_GT(tvu_view_sheet_height(handle), asked);
}

TEST_F(ExportSheet, TheDownloadSheetListsRowsAndCanTurnToSharing) {
  tvu_view_export_set_share(handle, 1);
  tvu_view_export_set_download(handle, 1, "Hop");
  // The download sheet starts on the project row, which is kind 3.
  EXPECT_EQ(tvu_view_export_kind(handle), 3u);
  EXPECT_EQ(label("export.title"), "Download Hop");
  EXPECT_STREQ(view().accessName(), "Download Hop");
  const std::string text = access();
  const size_t project = text.find("\"Project (.tavlo)\" selected");
  const size_t web = text.find("\"Web Build (.zip)\"");
  const size_t windows = text.find("\"Windows Build (.zip)\"");
  ASSERT_NE(project, std::string::npos) << text;
  EXPECT_LT(project, web);
  EXPECT_LT(web, windows);
  EXPECT_EQ(target("export.mode.web"), nullptr);
  EXPECT_EQ(label("export.build"), "Download");
  EXPECT_EQ(label("export.done"), "Cancel");

  ASSERT_TRUE(press("export.row.windows"));
  EXPECT_EQ(tvu_view_export_kind(handle), 1u);
  request();
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(request(), "windows");
  // Here the button stays while building, disabled and with a new label, whereas the export layout
  // removes it.
  EXPECT_EQ(label("export.build"), "Building\u2026");
  EXPECT_NE(target("export.build")->flags & tvu::kTargetDisabled, 0u);
  EXPECT_NE(target("export.shareInstead")->flags & tvu::kTargetDisabled, 0u);
  press("export.row.web");
  EXPECT_EQ(tvu_view_export_kind(handle), 1u);

  tvu_view_export_set_state(handle, 2, "Hop (Windows).zip");
  EXPECT_EQ(label("export.done"), "Done");
  EXPECT_EQ(label("export.footer"),
            "Downloaded \u201CHop (Windows).zip\u201D: your browser keeps it with its downloads.");
  // This press does two things: it asks the host, and it turns the sheet itself into the share
  // layout, leaving download mode.
  ASSERT_TRUE(press("export.shareInstead"));
  EXPECT_EQ(request(), "share-instead");
  EXPECT_FALSE(sheet().download);
  EXPECT_EQ(tvu_view_export_kind(handle), 2u);
  EXPECT_EQ(label("export.title"), "Share");

  tvu_view_export_set_download(handle, 1, nullptr);
  EXPECT_EQ(label("export.title"), "Download");
  // Leaving download mode with the project row chosen falls back to kind 0, since the export
  // layout has no such row.
  tvu_view_export_set_download(handle, 0, nullptr);
  EXPECT_EQ(tvu_view_export_kind(handle), 0u);
  EXPECT_EQ(label("export.title"), "Share");
}

TEST_F(ExportSheet, CallsOnAnotherViewDoNothing) {
  TVUViewHandle* other = tvu_view_create(TVU_VIEW_KIT, nullptr);
  // Asks for kind 1, so that the 0 read back shows the call was ignored and not merely that
  // nothing was set.
  tvu_view_export_setup(other, 1);
  tvu_view_export_set_state(other, 2, "x");
  tvu_view_export_set_download(other, 1, "x");
  EXPECT_EQ(tvu_view_export_kind(other), 0u);
  EXPECT_EQ(tvu_view_export_kind(nullptr), 0u);
  tvu_view_destroy(other);
  tvu_view_export_set_game(handle, "Hop");
  EXPECT_EQ(sheet().game, "Hop");
  EXPECT_EQ(access().find("Hop"), std::string::npos) << "no text of the sheet shows the game's name";
}

}  // namespace
