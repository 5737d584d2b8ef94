// Code views as the window root and the host reach them once the code editor is
// registered: scripts given to a parked view, changed scripts pushed as one undo
// step, and the find texts through the view calls.
#include <gtest/gtest.h>

#include <string>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_services.h"
#include "editor/capi/tvu.h"
#include "editor/code/code_view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/project/game_session.h"

namespace tvu::code {
namespace {

void setText(TVUGame* game, const char* name, const std::string& text) {
  tvu_game_set_file(game, name, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

TEST(WindowRootCode, ScriptViewsAndFindTextsReachTheCodeView) {
  registerCodeEditor();
  TVUGame* game = tvu_game_create();
  setText(game, "enemy.py", "speed = 1\n");
  TVUChrome* handle = tvu_chrome_create(nullptr);
  Chrome& chrome = *reinterpret_cast<Chrome*>(handle);
  tvu_chrome_set_game(handle, game);

  View* view = chrome.scriptView("enemy.py");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->kind, kCodeViewKind);
  CodeView& code = *static_cast<CodeView*>(view);
  EXPECT_EQ(code.text(), "speed = 1\n");

  // Asked of a host's handle: the live query and replacement of the find pane.
  TVUViewHandle* viewHandle = chrome.parked[chrome.parked.count - 1].handle;
  tvu_view_set_find_query(viewHandle, "speedy", 5);
  EXPECT_EQ(code.find.query, "speed");
  tvu_view_set_find_replacement(viewHandle, "pace", 4);
  EXPECT_EQ(code.find.replacement, "pace");

  tvu_chrome_destroy(handle);
  tvu_game_destroy(game);
}

// The host's colour panel answers the code view's picker through the C calls.
TEST(WindowRootCode, TheHostColourPanelReachesTheColourPicker) {
  registerCodeEditor();
  TVUGame* game = tvu_game_create();
  const std::string line = "Rect(16, 16, fill=(1, 0, 0))";
  setText(game, "level.py", line);
  TVUChrome* handle = tvu_chrome_create(nullptr);
  Chrome& chrome = *reinterpret_cast<Chrome*>(handle);
  tvu_chrome_set_game(handle, game);
  View* view = chrome.scriptView("level.py");
  ASSERT_NE(view, nullptr);
  CodeView& code = *static_cast<CodeView*>(view);
  TVUViewHandle* viewHandle = chrome.parked[chrome.parked.count - 1].handle;

  tvu_set_colour_panel(1);
  EXPECT_TRUE(colour_panel());
  code.editor.set_caret({0, static_cast<int32_t>(line.find("=(")) + 2}, false);
  ASSERT_TRUE(code.open_colour_picker(false));
  ASSERT_TRUE(code.ask_colour_panel());
  const uint32_t request = code.openSerial;
  EXPECT_EQ(tvu_view_colour_chosen(viewHandle, request + 1, 0x00FF00FFu, 1), 0) << "not this picker's request";
  EXPECT_EQ(tvu_view_colour_chosen(viewHandle, request, 0x00FF0080u, 1), 1);
  EXPECT_EQ(code.text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  tvu_view_colour_cancelled(viewHandle, request);
  EXPECT_EQ(tvu_view_colour_chosen(viewHandle, request, 0x0000FFFFu, 1), 0) << "cancelling forgets the request";
  EXPECT_EQ(code.text(), "Rect(16, 16, fill=(0, 1, 0, 0.502))");
  tvu_set_colour_panel(0);
  EXPECT_FALSE(colour_panel());

  tvu_chrome_destroy(handle);
  tvu_game_destroy(game);
}

// The window root's "Used in Code" asks the code editor for a file's code name and its uses.
TEST(WindowRootCode, UsedInCodeComesFromTheCodeEditor) {
  registerCodeEditor();
  const PaneServices& services = paneServices();
  bool bank = false;
  EXPECT_EQ(services.codeNameForFile("sfx.soundbank", &bank), "sfx/");
  EXPECT_TRUE(bank);
  EXPECT_EQ(services.codeNameForFile("notes.txt", &bank), "");

  game::Session session;
  const std::string hero = "Sprite(\"hero\")\n";
  const std::string script = "x = 1\n  " + hero;
  session.setFile("hero.png", reinterpret_cast<const uint8_t*>("png"), 3);
  session.setFile("level.py", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  EXPECT_EQ(services.assetUses(session, "hero.png"),
            (std::vector<tvu::AssetUse>{{"level", 1, "Sprite(\"hero\")"}}));
}

}  // namespace
}  // namespace tvu::code
