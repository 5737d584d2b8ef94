// The shell's popup menus and text fields on a real project window, driven with
// xdotool as a person would: a sprite's context menu with a submenu open, the
// rename field of a sound bank, and text that another program reads from the
// clipboard. Each leaves its picture beside the scratch folder.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/overlay_frame.h"
#include "shells/linux/app/window/popup_menu.h"
#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/tests/display/project_window_fixture.h"
#include "test-support/test_paths.h"

// posix_spawn hands this environment to the clipboard reader, which needs DISPLAY from it to reach
// the same X server.
extern char** environ;

namespace {

// Every test starts with the arena session's window open, its first frame presented and the
// keyboard focus on it, so xdotool's keys land there from the start.
class RequestWindowTest : public tavlo_app_test::ProjectWindowTest {
 protected:
  void SetUp() override {
    ProjectWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // Both helpers fail by ASSERT, which returns from the helper alone; this wrapper ends SetUp as
    // well. The window is opened first because focusing needs its X id.
    ASSERT_NO_FATAL_FAILURE(openWindow(arenaSession()));
    ASSERT_NO_FATAL_FAILURE(focusWindow());
  }
  // The position is counted from the window's corner and loses its fraction. The button is X's
  // number: 1 is the left one, 3 the right.
  bool clickAt(float x, float y, int button) {
    return xdotool("mousemove --window " + xWindow() + " " + std::to_string(static_cast<int>(x)) + " " +
                   std::to_string(static_cast<int>(y)) + " click " + std::to_string(button));
  }
  // Opens a project file in a pane and waits until a pane of that view kind shows it.
  const tavlo_host::HostSession::Pane* openFile(const char* name, std::int32_t kind) {
    tvu_chrome_open_file(window->session().chrome(), name);
    window->session().drain();
    window->view().forceFrame = true;
    const tavlo_host::HostSession::Pane* found = nullptr;
    pumpUntil([&] {
      for (const auto& pane : window->session().readPanes()) {
        // A pane counts once it has a view and a width, so its place can be used for clicks. If
        // that never comes the wait runs out and null is returned, which the tests check for.
        if (pane.info.view_kind == kind && pane.view != nullptr && pane.info.width > 0) found = &pane;
      }
      return found != nullptr;
    });
    return found;
  }
};

TEST_F(RequestWindowTest, ASpritesContextMenuOpensWhereClickedAndShowsItsSubmenu) {
  const auto* sprite = openFile("ball.png", TVU_VIEW_SPRITE);
  ASSERT_NE(sprite, nullptr) << "no sprite pane";
  // The layer list's one row, "Background", in the side panel of the arena's default layout.
  const float x = sprite->info.x + sprite->info.width - 80;
  const float y = 338;
  ASSERT_TRUE(clickAt(x, y, 3));
  ASSERT_TRUE(pumpUntil([this] { return window->view().overlay().popupOpen(); })) << "no popup opened";
  const tavlo_app::PopupMenu* popup = window->view().overlay().popup();
  const auto top = popup->boxes().front();
  // clickAt() cut the fraction off x, hence the tolerance of 1.
  EXPECT_NEAR(top.x, x, 1) << "the popup stands at the press";
  // Down to the first row with a submenu, then right opens it.
  int rowWithSubmenu = -1;
  const auto& rows = popup->tree().menus.front();
  for (int at = 0; at < static_cast<int>(rows.size()) && rowWithSubmenu < 0; ++at) {
    const auto& entry = rows[static_cast<std::size_t>(at)];
    if (entry.submenu >= 0) rowWithSubmenu = at;
  }
  ASSERT_GE(rowWithSubmenu, 0) << "the sprite's menu has no submenu";
  // rowTop() is counted from the top of the box, so the box's own y is added, and 12 more puts the
  // pointer inside the row rather than on its edge.
  const float rowY = top.y + popup->rowTop(top.menu, rowWithSubmenu) + 12;
  ASSERT_TRUE(xdotool("mousemove --window " + xWindow() + " " + std::to_string(static_cast<int>(top.x + 40)) + " " +
                      std::to_string(static_cast<int>(rowY))));
  // One box is the menu and the second its submenu. The pointer was moved without a click, so
  // hovering alone must open it.
  ASSERT_TRUE(pumpUntil([this] { return window->view().overlay().popup()->boxes().size() == 2; }))
      << "hovering the row did not open its submenu";
  picture("sprite-context-menu.png");
  ASSERT_TRUE(xdotool("key Escape"));
  ASSERT_TRUE(pumpUntil([this] { return !window->view().overlay().popupOpen(); }));
}

TEST_F(RequestWindowTest, TheSpriteSettingsMenuShowsEveryTitleWhole) {
  const auto* sprite = openFile("ball.png", TVU_VIEW_SPRITE);
  ASSERT_NE(sprite, nullptr) << "no sprite pane";
  // The bar's settings button, found as assistive technology finds it.
  std::optional<TVUAccessNode> settings;
  const std::uint32_t nodes = tvu_view_access_build(sprite->view);
  for (std::uint32_t at = 0; at < nodes && !settings; ++at) {
    TVUAccessNode node{};
    if (tvu_view_access_node(sprite->view, at, &node) && node.key != nullptr && std::string(node.key) == "sprite.settings") {
      settings = node;
    }
  }
  ASSERT_TRUE(settings.has_value());
  // The node's place is counted from its pane, so the pane's place is added and half the size
  // gives the middle: in a pane at x 200, a button at x 30 that is 24 wide is clicked at 200 + 30
  // + 12 = 242.
  ASSERT_TRUE(clickAt(sprite->info.x + settings->x + settings->w / 2, sprite->info.y + settings->y + settings->h / 2, 1));
  ASSERT_TRUE(pumpUntil([this] { return window->view().overlay().popupOpen(); })) << "no popup opened";
  // The menu's own rows drawn again with the window's fonts: no title is cut.
  tavlo_app::PopupMenu drawnAgain(window->view().overlay().popup()->tree(), tavlo_app::MenuOwner::PaneView, 10, 10,
                                  1280, 800, {});
  tavlo_app::OverlayFrame overlay(1);
  drawnAgain.draw(overlay, 1280, 800);
  ASSERT_EQ(overlay.frame().layer_count, 1u);
  const TVULayer& layer = overlay.frame().layers[0];
  bool sawZoomRow = false;
  for (std::uint32_t i = 0; i < layer.command_count; ++i) {
    const TVUCommand& command = layer.commands[i];
    if (command.kind != 2) continue;
    const std::string text(layer.text + command.text_offset, command.text_length);
    sawZoomRow = sawZoomRow || text == "Zoom in Whole Steps";
    EXPECT_EQ(command.flags & TVU_CLIP_END, 0) << "cut: " << text;
  }
  // Without a title known to be there, the loop would also pass on a menu that drew no text.
  EXPECT_TRUE(sawZoomRow);
  picture("sprite-settings-menu.png");
  ASSERT_TRUE(xdotool("key Escape"));
  ASSERT_TRUE(pumpUntil([this] { return !window->view().overlay().popupOpen(); }));
}

TEST_F(RequestWindowTest, ASoundBanksRenameFieldTakesTypingAndReturnRenamesOnce) {
  tavlo_host::HostSession& session = window->session();
  TVUSoundBank* bank = session.openBank("sounds.soundbank");
  const auto ping = session.fileBytes("ping.wav");
  ASSERT_TRUE(ping.has_value());
  ASSERT_TRUE(tvu_sound_bank_import(bank, "ping.wav", ping->data(), static_cast<std::uint32_t>(ping->size())));
  session.syncEdits();
  const auto* pane = openFile("sounds.soundbank", TVU_VIEW_BANK);
  ASSERT_NE(pane, nullptr) << "no sound bank pane";
  TVUViewHandle* view = pane->view;
  // The bank's sound row: the first row under the bank's header, pressed, then Return renames it.
  std::string name;
  // The row's exact height is not assumed: presses go down from 40 below the pane's top in steps
  // of 24, at 40, 64, 88 and so on, until Return brings up a field or the pane ends. A try that
  // finds no row just lets its wait run out.
  for (float y = pane->info.y + 40; y < pane->info.y + pane->info.height && window->view().overlay().field() == nullptr;
       y += 24) {
    ASSERT_TRUE(clickAt(pane->info.x + 120, y, 1));
    pumpUntil([&] { return tvu_view_needs_frame(view) == 0; });
    ASSERT_TRUE(xdotool("key Return"));
    pumpUntil([this] { return window->view().overlay().field() != nullptr; });
  }
  ASSERT_NE(window->view().overlay().field(), nullptr) << "no rename field";
  ASSERT_TRUE(xdotool("type --delay 20 coin"));
  // Keys arrive one at a time, so the whole word is awaited before the picture and Return.
  ASSERT_TRUE(pumpUntil([this] { return window->view().overlay().field()->text() == "coin"; }));
  picture("sound-bank-rename-field.png");
  ASSERT_TRUE(xdotool("key Return"));
  ASSERT_TRUE(pumpUntil([this] { return window->view().overlay().field() == nullptr; }));
  window->session().syncEdits();
  const auto stored = window->session().fileText("sounds.soundbank");
  ASSERT_TRUE(stored.has_value());
  // Just "coin" was typed; the ".wav" ending is kept by the rename.
  EXPECT_NE(stored->find("coin.wav"), std::string::npos) << "the bank holds the renamed sound";
}

// Reads the clipboard in a process of its own, as another program would.
std::string clipboardOfAnotherProgram(const std::function<bool(const std::function<bool()>&)>& pump) {
  int ends[2];
  // O_CLOEXEC keeps both pipe ends out of the child. The copy made on its standard output does not
  // carry the flag, so that one stays open there.
  if (pipe2(ends, O_CLOEXEC) != 0) return "<no pipe>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  const char* arguments[] = {TAVLO_CLIPBOARD_READER, nullptr};
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, TAVLO_CLIPBOARD_READER, &actions, nullptr, const_cast<char* const*>(arguments), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed the child holds the last write end, so its exit ends the stream.
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    return "<not started>";
  }
  // A blocking read would stop the event pump while the child waits for this process to hand over
  // the clipboard, and neither would go on.
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  std::string text;
  int status = 0;
  // This process owns the clipboard: it answers the reader while its events are pumped.
  pump([&] {
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    // WNOHANG gives 0 while the child runs and its id once it has ended, which stops the pump.
    return waitpid(child, &status, WNOHANG) == child;
  });
  // The child may write between the last read and its exit, so the pipe is emptied once more.
  char buffer[256];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  return text;
}

TEST_F(RequestWindowTest, TextCopiedFromTheCodePaneIsReadByAnotherProgram) {
  tavlo_host::HostSession& session = window->session();
  // As the program routes a pane's commands: the pane first, with the process's pasteboard.
  session.onCommand = [&session](const std::string& command, const std::optional<tavlo_host::HostSession::Pane>& pane) {
    session.paneCommand(command, pane, tavlo_app::SdlPasteboard::shared());
  };
  const tavlo_host::HostSession::Pane* code = nullptr;
  for (const auto& pane : session.readPanes()) {
    if (pane.isCode() && pane.view != nullptr) code = &pane;
  }
  ASSERT_NE(code, nullptr);
  TVUViewHandle* view = code->view;
  ASSERT_TRUE(clickAt(code->info.x + code->info.width / 2, code->info.y + code->info.height / 2, 1));
  ASSERT_TRUE(pumpUntil([this, view] { return window->view().focusedView() == view; })) << "the code pane took no focus";
  ASSERT_TRUE(xdotool("key ctrl+a"));
  ASSERT_TRUE(pumpUntil([view] { return tvu_view_selected_text(view, nullptr, 0) > 0; })) << "nothing selected";
  // A null buffer asks for the length alone; the string is sized by it and the second call fills
  // it.
  std::string selected(tvu_view_selected_text(view, nullptr, 0), '\0');
  tvu_view_selected_text(view, selected.data(), static_cast<std::uint32_t>(selected.size()));
  // Taken before the key is sent, or a quick copy could be counted already and the wait would see
  // no change.
  const auto before = window->view().pasteboard().changeCount();
  ASSERT_TRUE(xdotool("key ctrl+c"));
  ASSERT_TRUE(pumpUntil([this, before] { return window->view().pasteboard().changeCount() != before; }))
      << "the copy never reached the pasteboard";
  const std::string read =
      clipboardOfAnotherProgram([this](const std::function<bool()>& done) { return pumpUntil(done); });
  EXPECT_EQ(read, selected);
}

}  // namespace
