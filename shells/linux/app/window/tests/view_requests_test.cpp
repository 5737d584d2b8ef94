// The chrome view answering its views' requests over a real session: menus of
// the window root and of panes, the find field of a code pane, opens and go-to
// jumps, each answered once for its serial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assets/panels/find_view.h"
#include "editor/capi/view_handle.h"
#include "editor/code/code_view.h"
#include "shells/linux/app/window/tests/app_fixture.h"

namespace {

using tavlo_app_test::ChromeViewSession;
using tavlo_app_test::keyEvent;
using tavlo_app_test::textEvent;

// Assigned to the chrome's platformKind before a project menu is opened, in the tests that need
// the window root to hand its menu over.
constexpr std::uint32_t kMacPlatform = 0;

// Requests are driven in two ways. frame() steps the real view, so they come from what the cores
// ask for; answer() passes hand-filled frames straight to the request handling, where a test picks
// the serials itself. Both then run the loop, because some answers are posted and not carried out
// within the call.
class ViewRequests : public ChromeViewSession {
 protected:
  // One display frame, then what it posted.
  void frame() {
    view->forceFrame = true;
    view->step(1.0);
    // Posted work runs only when the loop advances, so this has to follow the step.
    loop.advance(0);
  }
  // Answers made-up frames of the window root and of one pane, then what they posted.
  void answer(const TVUFrame* root, const TVUFrame* pane, TVUViewHandle* paneView) {
    // With a null pane the list stays empty, and the window root is the sole one that can ask.
    std::vector<tavlo_host::HostSession::PaneFrame> panes;
    if (pane != nullptr) {
      tavlo_host::HostSession::PaneFrame shown;
      shown.pane.view = paneView;
      // This origin is added to a request's own point: a menu at 10, 20 in the pane opens at 310,
      // 120 in the window.
      shown.pane.info.x = 300;
      shown.pane.info.y = 100;
      shown.frame = pane;
      panes.push_back(shown);
    }
    view->requests().answer(root, panes);
    loop.advance(0);
  }
  // The static cast checks nothing, so this holds only while codeView() is a code pane. It reads
  // the core's query, not the text in the shell's field.
  std::string findQuery() { return static_cast<tvu::code::CodeView*>(tvu::viewOf(codeView()))->find.query; }
};

TEST_F(ViewRequests, TheWindowRootsMenuOpensOnceAndEscapeClosesItWithoutAChoice) {
  // The window root hands its menus to the host on the Mac.
  chrome_().platformKind = kMacPlatform;
  chrome_().openProjectMenu(100, 40, false);
  frame();
  ASSERT_TRUE(view->overlay().popupOpen());
  // The address is kept for comparison: a popup that was replaced by an equal one would otherwise
  // go unnoticed.
  const tavlo_app::PopupMenu* shown = view->overlay().popup();
  for (int repeat = 0; repeat < 60; ++repeat) frame();
  EXPECT_EQ(view->overlay().popup(), shown) << "a repeated request opens no second popup";
  EXPECT_TRUE(chrome_().menuOpen);

  view->handleEvent(keyEvent(SDLK_ESCAPE), 1.0);
  EXPECT_FALSE(view->overlay().popupOpen());
  EXPECT_FALSE(chrome_().menuOpen) << "the window root heard 0xFFFFFFFF and closed its menu";
  // Later frames must not bring back the request that Escape has ended.
  for (int repeat = 0; repeat < 5; ++repeat) frame();
  EXPECT_FALSE(view->overlay().popupOpen());
}

TEST_F(ViewRequests, ChoosingARowOfTheWindowRootsMenuCarriesItOut) {
  chrome_().platformKind = kMacPlatform;
  std::vector<std::string> commands;
  session->onCommand = [&commands](const std::string& command, const auto&) { commands.push_back(command); };
  chrome_().openProjectMenu(100, 40, false);
  frame();
  ASSERT_TRUE(view->overlay().popupOpen());
  // This refers into the open popup's tree, so it is used only before Return closes that popup.
  const auto& rows = view->overlay().popup()->tree().menus.front();
  int usable = -1;
  for (int at = 0; at < static_cast<int>(rows.size()) && usable < 0; ++at) {
    const auto& entry = rows[static_cast<std::size_t>(at)];
    // The row has to do something when chosen: a label does not act, and a row with a submenu
    // would open it instead of ending the menu.
    if (entry.enabled && entry.acts && !entry.separator && entry.submenu < 0) usable = at;
  }
  ASSERT_GE(usable, 0);
  // One press more than the index is sent, because the first Down only highlights the top row: for
  // row 0 that is a single press.
  for (int at = 0; at <= usable; ++at) view->handleEvent(keyEvent(SDLK_DOWN), 1.0);
  view->handleEvent(keyEvent(SDLK_RETURN), 1.0);
  // The loop runs before the checks, so a command that was posted has arrived by then.
  loop.advance(0);
  EXPECT_FALSE(view->overlay().popupOpen());
  EXPECT_FALSE(chrome_().menuOpen);
  EXPECT_FALSE(commands.empty()) << "the chosen row's command reached the host";
}

TEST_F(ViewRequests, KeyEquivalentsShowInAPanesMenuAndNotInTheWindowRoots) {
  const TVUMenuItem rows[] = {{1, 0, TVU_MENU_ENABLED, "Word\tK"}, {2, 0, TVU_MENU_ENABLED, "Word\tKL"}};
  // The frame starts zeroed and gets only menu fields, so no field, open or go-to request comes
  // along with it.
  TVUFrame pane{};
  pane.menu_serial = 4;
  pane.menu_count = 2;
  pane.menu_items = rows;
  pane.menu_x = 10;
  pane.menu_y = 20;
  answer(nullptr, &pane, codeView());
  ASSERT_TRUE(view->overlay().popupOpen());
  const auto* popup = view->overlay().popup();
  EXPECT_EQ(popup->tree().menus[0][0].key, "k");
  EXPECT_EQ(popup->tree().menus[0][1].key, "");
  EXPECT_FLOAT_EQ(popup->boxes()[0].x, 310) << "placed at the request's point in its pane";
  EXPECT_FLOAT_EQ(popup->boxes()[0].y, 120);

  // Root and pane send the same rows, so the first row's key tells whose popup is showing: "k" for
  // the pane's, empty for the window root's.
  TVUFrame root = pane;
  root.menu_serial = 9;
  answer(&root, nullptr, nullptr);
  EXPECT_EQ(view->overlay().popup()->tree().menus[0][0].key, "");
  // The same serial again is the same request; a new serial under the pane's key is a new one.
  answer(&root, &pane, codeView());
  EXPECT_EQ(view->overlay().popup()->tree().menus[0][0].key, "");
  // The root still sends 9, which is already answered, so only the pane's change from 4 to 5 can
  // replace the popup.
  pane.menu_serial = 5;
  answer(&root, &pane, codeView());
  EXPECT_EQ(view->overlay().popup()->tree().menus[0][0].key, "k");
}

TEST_F(ViewRequests, TypingInACodePanesFindFieldSetsItsQueryOnEveryKeyAndReturnEndsItOnce) {
  focusCode();
  // The edit command only makes the core ask for a field; the shell's field appears once a frame
  // has carried the request over.
  ASSERT_EQ(tvu_view_edit(codeView(), TVU_EDIT_FIND), 1);
  frame();
  ASSERT_NE(view->overlay().field(), nullptr) << "the find field is shown";
  EXPECT_TRUE(port.textInput);
  // No frame runs between typing and the check: the query has to change while the event is
  // handled.
  view->handleEvent(textEvent("a"), 1.0);
  EXPECT_EQ(findQuery(), "a");
  view->handleEvent(textEvent("b"), 1.0);
  EXPECT_EQ(findQuery(), "ab");
  auto* core = tvu::viewOf(codeView());
  const std::uint32_t serial = core->fieldSerial;
  // The serial must be non-zero here, or the zero after Return would prove nothing.
  ASSERT_NE(serial, 0u);
  view->handleEvent(keyEvent(SDLK_RETURN), 1.0);
  EXPECT_EQ(view->overlay().field(), nullptr);
  EXPECT_EQ(core->fieldSerial, 0u) << "the core heard the end of editing";
  for (int repeat = 0; repeat < 3; ++repeat) frame();
  EXPECT_EQ(view->overlay().field(), nullptr) << "the ended request is not shown again";
}

TEST_F(ViewRequests, CtrlShiftFPutsTheKeyboardInFindInProjectsField) {
  focusCode();
  view->handleEvent(keyEvent(SDLK_f, KMOD_LCTRL | KMOD_LSHIFT), 1.0);
  view->handleEvent(keyEvent(SDLK_f, KMOD_LCTRL | KMOD_LSHIFT, SDL_KEYUP), 1.0);
  // The shortcut can change which panes exist, so the session's list is read again before the
  // frame and the lookup by kind.
  session->readPanes();
  frame();
  const auto* pane = paneOfKind(TVU_VIEW_FIND);
  ASSERT_NE(pane, nullptr) << "the find pane is open";
  ASSERT_NE(view->overlay().field(), nullptr) << "its field has the keyboard";
  EXPECT_TRUE(port.textInput);
  view->handleEvent(textEvent("WALL_POINTS"), 1.0);
  const auto* find = static_cast<tvu::FindView*>(tvu::viewOf(pane->view));
  EXPECT_EQ(find->query, "WALL_POINTS");
  // The count and the two lists are asserted first because the last check indexes into them. The
  // results are there with no further frame after the typing.
  ASSERT_GE(tvu_find_result_count(pane->view), 1u);
  ASSERT_FALSE(find->files.empty());
  ASSERT_FALSE(find->files[0].lines.empty());
  EXPECT_NE(find->files[0].lines[0].text.find("WALL_POINTS"), std::string::npos);
}

TEST_F(ViewRequests, EscapeAndAPressElsewhereEndAPanesField) {
  focusCode();
  tvu_view_edit(codeView(), TVU_EDIT_FIND);
  frame();
  ASSERT_NE(view->overlay().field(), nullptr);
  view->handleEvent(keyEvent(SDLK_ESCAPE), 1.0);
  EXPECT_EQ(view->overlay().field(), nullptr);
  EXPECT_EQ(tvu::viewOf(codeView())->fieldSerial, 0u);

  // Asking again after Escape is a new request, so the field comes back.
  tvu_view_edit(codeView(), TVU_EDIT_FIND);
  frame();
  ASSERT_NE(view->overlay().field(), nullptr);
  SDL_Event press{};
  // SDL_Event is a union whose members all begin with the type, so setting it through the button
  // member sets the event's type too.
  press.button.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.clicks = 1;
  // The point only has to miss the field's rectangle for the press to end the editing.
  press.button.x = 2;
  press.button.y = 790;
  view->handleEvent(press, 1.0);
  EXPECT_EQ(view->overlay().field(), nullptr);
  EXPECT_EQ(tvu::viewOf(codeView())->fieldSerial, 0u);
}

TEST_F(ViewRequests, APanesFieldFollowsItsPane) {
  TVUFrame pane{};
  pane.field_serial = 3;
  pane.field_x = 10;
  pane.field_y = 5;
  pane.field_w = 120;
  pane.field_h = 22;
  answer(nullptr, &pane, codeView());
  ASSERT_NE(view->overlay().field(), nullptr);
  // The pane's origin 300, 100 plus the field's 10, 5 gives 310, 105; width and height pass
  // through unchanged.
  EXPECT_EQ(view->overlay().field()->rect(), (tavlo_app::FieldRect{310, 105, 120, 22}));
  // The divider moved: the same request in a pane that now starts further left.
  std::vector<tavlo_host::HostSession::PaneFrame> panes(1);
  // The list is built by hand because answer() fixes the origin at 300. With 250 the field belongs
  // at 250 + 10 = 260.
  panes[0].pane.view = codeView();
  panes[0].pane.info.x = 250;
  panes[0].pane.info.y = 100;
  panes[0].frame = &pane;
  // The serial is still 3, so the open field is moved and not made anew, and that happens within
  // the call, without the loop.
  view->requests().answer(nullptr, panes);
  EXPECT_EQ(view->overlay().field()->rect(), (tavlo_app::FieldRect{260, 105, 120, 22}));
}

TEST_F(ViewRequests, OpensGoToJumpsAndCopiesAreAnsweredOnce) {
  std::vector<std::string> links;
  session->onOpenURL = [&links](const std::string& link) { links.push_back(link); };
  TVUFrame pane{};
  pane.open_kind = tavlo_app::kOpenLink;
  pane.open_serial = 1;
  pane.open_name = "mailto:x";
  answer(nullptr, &pane, codeView());
  // The same serial is sent again on purpose; a second answer would add a second link to the list.
  answer(nullptr, &pane, codeView());
  pane.open_serial = 2;
  pane.open_name = "not a url";
  // Serial 2 is new, so it is the name that keeps this one from the callback. The list therefore
  // still holds a single link.
  answer(nullptr, &pane, codeView());
  EXPECT_EQ(links, std::vector<std::string>{"mailto:x"});

  // A go-to without a module lands in "main", once for its serial.
  tvu_view_go_to(codeView(), 1, 1);
  const std::uint32_t start = input().selection_start;
  pane.goto_serial = 8;
  pane.goto_line = 12;
  pane.goto_column = 3;
  answer(nullptr, &pane, codeView());
  const std::uint32_t jumped = input().selection_start;
  EXPECT_GT(jumped, start) << "the caret moved to line 12 of main.py";
  tvu_view_go_to(codeView(), 1, 1);
  answer(nullptr, &pane, codeView());
  EXPECT_EQ(input().selection_start, start) << "a repeated go-to is not answered again";

  // Copying text: kind 7 puts the name on the pasteboard.
  std::string clipboard;
  tavlo_app::SdlPasteboard board({[&clipboard] { return clipboard; },
                                  [&clipboard](const std::string& text) { clipboard = text; }});
  // This second view over the same session remembers its own answered serials, so serial 1 is new
  // to it although the fixture's view has already answered a 1.
  tavlo_app::ChromeView copying(session, port, &board);
  TVUFrame copy{};
  copy.open_kind = tavlo_app::kOpenCopyText;
  copy.open_serial = 1;
  copy.open_name = "hero.png";
  std::vector<tavlo_host::HostSession::PaneFrame> panes(1);
  panes[0].pane.view = codeView();
  panes[0].frame = &copy;
  copying.requests().answer(nullptr, panes);
  // The loop is not advanced before this check: text is copied within the call, unlike the
  // choosers of the next test.
  EXPECT_EQ(clipboard, "hero.png");
}

TEST_F(ViewRequests, ChoosersScreenshotsAndSpriteExportsReachTheWindowAfterTheFrame) {
  // Every hook and the command callback write to this one list, so comparing the whole list also
  // shows that nothing else was called.
  std::vector<std::string> heard;
  auto& hooks = view->requests().hooks;
  hooks.onChooseFont = [&heard](TVUViewHandle*) { heard.push_back("font"); };
  hooks.onChoosePicture = [&heard](TVUViewHandle*) { heard.push_back("picture"); };
  hooks.onChooseSound = [&heard](TVUViewHandle*) { heard.push_back("sound"); };
  hooks.onScreenshot = [&heard](bool save) { heard.push_back(save ? "screenshot save" : "screenshot copy"); };
  hooks.onSpriteExport = [&heard](TVUViewHandle*, bool save) { heard.push_back(save ? "export save" : "export copy"); };
  // The suffix would show up if the command came with a pane; "file.import" is expected without
  // it.
  session->onCommand = [&heard](const std::string& command, const auto& pane) {
    heard.push_back(command + (pane.has_value() ? " from a pane" : ""));
  };
  struct Case {
    std::uint32_t kind;
    const char* name;
    const char* heard;  // null: nothing
  };
  // Kind 1 is told apart by its name, and the other kinds that are heard come with an empty one.
  // An unknown name ("folder") or an unknown kind (42) is dropped without a call.
  const Case cases[] = {
      {1, "font", "font"},
      {1, "image", "picture"},
      {1, "sound", "sound"},
      {1, "files", "file.import"},
      {1, "folder", nullptr},
      {9, "", "screenshot save"},
      {10, "", "screenshot copy"},
      {15, "", "export save"},
      {16, "", "export copy"},
      {42, "x", nullptr},
  };
  std::uint32_t serial = 0;
  for (const Case& c : cases) {
    heard.clear();
    TVUFrame pane{};
    pane.open_kind = c.kind;
    // The serial rises with every case because they all come from the same pane, where a repeated
    // serial counts as answered.
    pane.open_serial = ++serial;
    pane.open_name = c.name;
    std::vector<tavlo_host::HostSession::PaneFrame> panes(1);
    panes[0].pane.view = codeView();
    panes[0].frame = &pane;
    view->requests().answer(nullptr, panes);
    EXPECT_TRUE(heard.empty()) << c.kind << " " << c.name << ": answered outside the frame that asked";
    // The list has to be empty before this and filled after it, which shows that the answer was
    // posted.
    loop.advance(0);
    if (c.heard == nullptr) {
      EXPECT_TRUE(heard.empty()) << c.kind << " " << c.name;
    } else {
      EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.kind << " " << c.name;
    }
  }
  // Work posted for a window that closed meanwhile does nothing.
  heard.clear();
  TVUFrame late{};
  late.open_kind = 9;
  late.open_serial = ++serial;
  late.open_name = "";
  std::vector<tavlo_host::HostSession::PaneFrame> panes(1);
  panes[0].pane.view = codeView();
  panes[0].frame = &late;
  view->requests().answer(nullptr, panes);
  // The view goes after the work is posted and before the loop runs it, so that work must not
  // reach the view or its hooks. The pointer is null from here on.
  view.reset();
  loop.advance(0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(ViewRequests, AColourRequestWhileServingAnotherPaneRetargetsTheChooser) {
  // The panel opens its chooser through this function, so the list records each chooser opened and
  // the colour it started with.
  std::vector<std::string> asked;
  tavlo_app::ColourPanel colours([&asked](const std::string& initial) -> std::unique_ptr<tavlo_app::ColourQuestion> {
    asked.push_back(initial);
    struct Open final : tavlo_app::ColourQuestion {
      // No value means the user has not answered yet, so the chooser is still open when the second
      // request comes.
      std::optional<std::string> poll() override { return std::nullopt; }
    };
    return std::make_unique<Open>();
  });
  tavlo_app::ChromeView picking(session, port, nullptr, &colours);
  const tavlo_host::HostSession::Pane* other = nullptr;
  // Any pane with a view other than the code pane's will do; the loop simply keeps the last it
  // finds.
  for (const auto& pane : session->readPanes()) {
    if (pane.view != nullptr && pane.view != codeView()) other = &pane;
  }
  ASSERT_NE(other, nullptr) << "the arena shows more than one pane";
  TVUFrame first{};
  first.open_kind = tavlo_app::kOpenColour;
  first.open_serial = 4;
  first.open_name = "ff8000";
  std::vector<tavlo_host::HostSession::PaneFrame> panes(1);
  panes[0].pane.view = codeView();
  panes[0].frame = &first;
  picking.requests().answer(nullptr, panes);
  loop.advance(0);
  EXPECT_EQ(colours.view(), codeView());
  EXPECT_EQ(colours.serial(), 4u);
  // The copy asks for the same colour; only the serial and the asking pane differ.
  TVUFrame second = first;
  second.open_serial = 6;
  panes[0].pane.view = other->view;
  panes[0].frame = &second;
  picking.requests().answer(nullptr, panes);
  loop.advance(0);
  // The open chooser now serves the other pane under serial 6, so a colour picked later belongs to
  // that request.
  EXPECT_EQ(colours.view(), other->view);
  EXPECT_EQ(colours.serial(), 6u);
  // One entry for two requests: the second took over the open chooser. The name "ff8000" reached
  // it as "#FF8000", with a hash and in capitals.
  EXPECT_EQ(asked, std::vector<std::string>{"#FF8000"});
}

}  // namespace
