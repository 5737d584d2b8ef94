// The project settings sheet over a project window: its height follows the
// parent's, a title typed in the view reaches "settings.tavloproj" within one
// poll and Ctrl+Z takes it back within the same one, the view's requests are
// answered by kind, and the window's sheet commands keep to one sheet.
#include <gtest/gtest.h>

#include <SDL2/SDL_clipboard.h>

#include "editor/capi/view_handle.h"
#include "editor/settings/view/settings_view.h"
#include "shells/linux/app/sheets/project_settings_sheet.h"
#include "shells/linux/app/sheets/project_sheets.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"

namespace {

using tavlo_sheets::ProjectSettingsSheet;

// Opens the sheet directly, without the window's commands, and looks at both ends of an edit: the
// state of the view and the text of the session's settings file.
class ProjectSettingsSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  std::shared_ptr<ProjectSettingsSheet> open(tavlo_app::ProjectWindow* window, std::uint32_t kind = TVU_VIEW_SETTINGS) {
    auto sheet = ProjectSettingsSheet::make(*context, window->session().shared_from_this(), parentOf(window), kind);
    EXPECT_NE(sheet, nullptr);
    return sheet;
  }
  // The cast is unchecked, so the handle must come from a settings sheet; the settings and
  // mechanics kinds both use this view class.
  static tvu::settings::ProjectSettingsView& settingsView(TVUViewHandle* view) {
    return static_cast<tvu::settings::ProjectSettingsView&>(*tvu::viewOf(view));
  }
  // A missing file reads as empty text, so a title not being found does not by itself prove that
  // another one was written.
  std::string settingsFile(tavlo_app::ProjectWindow* window) {
    return window->session().fileText("settings.tavloproj").value_or("");
  }
};

TEST_F(ProjectSettingsSheetTest, TheSheetIsEightyPointsShorterThanItsParentUpTo760) {
  // A parent 900 high would give 820, which the limit cuts to 760; 600 gives 520, below the limit.
  for (const auto& [parentHeight, expected] : {std::pair{900, 760}, std::pair{600, 520}}) {
    auto* window = projectWindow(project("Hop"), parentHeight);
    ASSERT_NE(window, nullptr);
    auto sheet = open(window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(heightOf(sheet->window().sdlWindow()), expected) << "over a parent " << parentHeight << " high";
  }
}

// Follows one title through the edit, undo and redo, reading the project's file after each step,
// then tries a command the sheet does not offer.
TEST_F(ProjectSettingsSheetTest, ATitleEditReachesTheProjectWithinOnePollAndCtrlZRevertsIt) {
  auto* window = projectWindow(project("Hop"));
  ASSERT_NE(window, nullptr);
  auto sheet = open(window);
  ASSERT_NE(sheet, nullptr);
  sheet->present();
  EXPECT_TRUE(sheet->polling());
  ASSERT_TRUE(click(sheet->window(), "settings.title"));
  tvu::settings::ProjectSettingsView& view = settingsView(sheet->view());
  // The click only makes the view ask for a text field; a serial other than zero shows that it
  // has.
  ASSERT_TRUE(pumpUntil([&] { return view.fieldSerial != 0; })) << "the title field was never asked for";
  // Plays the part of the text field finishing with "Leap"; the serial ties the text to the field
  // the view asked for.
  tvu_view_field_end(sheet->view(), view.fieldSerial, "Leap", 0);
  // A single poll, not a wait, because the edit has to arrive within one.
  poll();
  EXPECT_NE(settingsFile(window).find("\"Leap\""), std::string::npos) << settingsFile(window);

  // Ctrl+Z typed into the sheet reaches its Undo through the chords, which
  // carries the undone title into the project at once, without a poll.
  ASSERT_TRUE(xdotool("windowfocus --sync " + xWindow(sheet->window().sdlWindow())));
  // The key goes to whichever window has the X focus, so SDL must have seen the change before it
  // is typed.
  ASSERT_TRUE(pumpUntil([&] { return sheet->window().window().port().focused(); }));
  ASSERT_TRUE(sheet->validateCommand("edit.undo"));
  ASSERT_TRUE(xdotool("key ctrl+z"));
  ASSERT_TRUE(pumpUntil([&] { return settingsFile(window).find("\"Leap\"") == std::string::npos; }))
      << "Undo never reached the project: " << settingsFile(window);
  // The wait above would also end on an empty file, so the old title is looked for as well.
  EXPECT_NE(settingsFile(window).find("\"Hop\""), std::string::npos) << settingsFile(window);
  ASSERT_TRUE(sheet->validateCommand("edit.redo"));
  ASSERT_TRUE(xdotool("key ctrl+y"));
  ASSERT_TRUE(pumpUntil([&] { return settingsFile(window).find("\"Leap\"") != std::string::npos; }))
      << "Redo never reached the project";
  EXPECT_NE(settingsFile(window).find("\"Leap\""), std::string::npos) << settingsFile(window);
  // Cut is refused here, and performing it anyway must only beep. A count of exactly one also
  // shows that the undo and redo before it made no sound.
  EXPECT_FALSE(sheet->validateCommand("edit.cut"));
  sheet->performCommand("edit.cut");
  EXPECT_EQ(beeps, 1);
  picture(*window, sheet->window(), pictureFile("project-settings-sheet.png"));
}

// Calls answerOpen directly with each kind, so no view has to raise the requests.
TEST_F(ProjectSettingsSheetTest, RequestsAreAnsweredByTheirKind) {
  auto* window = projectWindow(project("Hop"));
  ASSERT_NE(window, nullptr);
  auto sheet = open(window);
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> files;
  std::vector<std::string> packs;
  sheet->onOpenFile = [&](const std::string& name) { files.push_back(name); };
  sheet->downloadPack = [&](const std::string& id) { packs.push_back(id); };
  // The clipboard is the desktop's here, as the program has it.
  context->desktop.copyText = tavlo_sheets::defaultDesktop().copyText;
  // Known text goes in first, so a copy that did nothing could not pass on what the clipboard
  // happened to hold.
  SDL_SetClipboardText("before");

  // Kinds 0 and 5 both carry links, and both are held to web addresses: ftp and mailto open
  // nothing, while http and https go through.
  sheet->answerOpen(0, "ftp://x");
  sheet->answerOpen(5, "mailto:someone@example.com");
  EXPECT_TRUE(opened.empty()) << "only web links open";
  sheet->answerOpen(5, "https://example.com/pack");
  sheet->answerOpen(0, "http://example.com/");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/pack", "http://example.com/"}));
  sheet->answerOpen(tavlo_sheets::kOpenCopyText, "score = 0");
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "score = 0");
  // SDL allocates the text it returns, and the caller has to free it.
  SDL_free(text);
  // Each callback must hear its own kind only, so each list ends with exactly one entry.
  sheet->answerOpen(tavlo_sheets::kOpenProjectFile, "main.py");
  sheet->answerOpen(tavlo_sheets::kOpenPackDownload, "forest");
  EXPECT_EQ(files, std::vector<std::string>{"main.py"});
  EXPECT_EQ(packs, std::vector<std::string>{"forest"});
}

TEST_F(ProjectSettingsSheetTest, SheetCommandsKeepToOneSheetAndMechanicsOpensItsPage) {
  auto* window = projectWindow(project("Hop"));
  ASSERT_NE(window, nullptr);
  tavlo_sheets::ProjectSheets sheets(*context, *window);
  window->session().commandText = "";
  ASSERT_TRUE(sheets.perform("file.mechanics"));
  ASSERT_NE(sheets.settings, nullptr);
  const tvu::settings::ProjectSettingsView& view = settingsView(sheets.settings->view());
  EXPECT_EQ(view.kind, TVU_VIEW_MECHANICS);
  EXPECT_TRUE(view.mechanicId.empty()) << "no mechanic is chosen";

  // While it is open neither a second settings sheet nor a new-asset sheet opens.
  const auto first = sheets.settings;
  // True means the command belongs to these sheets, not that one opened: both calls return true
  // and leave the first sheet in place.
  EXPECT_TRUE(sheets.perform("file.project-settings"));
  EXPECT_TRUE(sheets.perform("file.new-asset"));
  EXPECT_EQ(sheets.settings, first);
  EXPECT_EQ(sheets.newAsset, nullptr);
  EXPECT_EQ(window->sheet, &first->window().window());
  EXPECT_TRUE(sheets.perform("file.publish"));
  // Saving is not a sheet command, so it is reported as not handled.
  EXPECT_FALSE(sheets.perform("file.save"));

  // The view's Done closes it; the window takes input again.
  sheets.settings->present();
  ASSERT_TRUE(click(first->window(), "settings.done"));
  // `sheets` drops its pointer when the sheet closes, so null is the sign that Done was answered.
  ASSERT_TRUE(pollUntil([&] { return sheets.settings == nullptr; }));
  EXPECT_FALSE(first->polling());
  EXPECT_EQ(window->sheet, nullptr);
}

}  // namespace
