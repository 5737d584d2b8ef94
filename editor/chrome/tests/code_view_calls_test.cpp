// The code-view family through fake code, sprite and file-panel views: kind
// checks, the copy habits and the order of the edit handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/window/pane_services.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"

namespace tvu {
namespace {

// The tests call the C view functions on handles built by hand and look at what reaches a fake
// view. SetUp installs a table of callbacks through setPaneServices; most cast the view they are
// given to the fake type and then record the call in its fields or answer from them. Each test
// compares the C function's result with those records. The table lives outside the fixture, so
// TearDown puts an empty one back.
class FakeCodeView : public View {
 public:
  explicit FakeCodeView(uint32_t viewKind) { kind = viewKind; }
  void build(double) override {}
  std::string text;
  std::string module;
  std::vector<std::string> calls;
  std::string sibling;
  bool siblingRemoved = false;
  FakeCodeView* picker = nullptr;
};

// The cast is unchecked, so every view that reaches a callback must be a FakeCodeView, the sprite
// and files views included.
FakeCodeView& fake(View& v) { return static_cast<FakeCodeView&>(v); }

class CodeViewCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    PaneServices s{};
    s.setText = [](View& v, std::string_view t) { fake(v).text = t; fake(v).calls.push_back("setText"); };
    s.text = [](View& v) { return fake(v).text; };
    s.setModuleName = [](View& v, std::string_view name) { fake(v).module = name; };
    s.editAction = [](View& v, uint32_t a) {
      fake(v).calls.push_back("code edit " + std::to_string(a));
      return true;
    };
    // A fixed value unlike the panel's 0x3, so a test can tell which callback answered.
    s.editState = [](View&) { return 0x45u; };
    // One callback does two jobs. With a state pointer it only fills in the state, returns false
    // and records nothing; with null it performs the edit.
    s.panelEdit = [](View& v, uint32_t a, uint32_t* state) {
      if (state) {
        *state = 0x3;
        return false;
      }
      fake(v).calls.push_back("files edit " + std::to_string(a));
      return true;
    };
    // Null text and empty text both leave "name=" in sibling, so siblingRemoved is what tells a
    // removal from an emptied module.
    s.setSibling = [](View& v, std::string_view name, const std::string_view* text) {
      fake(v).sibling = std::string(name) + "=" + (text ? std::string(*text) : "");
      fake(v).siblingRemoved = text == nullptr;
    };
    s.pickerDock = [](View& v) -> View* { return fake(v).picker; };
    s.caretLabel = [](View&, bool) { return std::string("line 2, col \u00E9"); };
    setPaneServices(s);
  }
  void TearDown() override { setPaneServices(PaneServices{}); }

  FakeCodeView code{TVU_VIEW_CODE};
  TVUViewHandle codeHandle{&code, 0};
  // The sprite has the same fake type, so a call wrongly passed on to it would show up in its
  // fields.
  FakeCodeView sprite{TVU_VIEW_SPRITE};
  TVUViewHandle spriteHandle{&sprite, 0};
};

TEST_F(CodeViewCalls, TextCopyNeverSplitsACharacterAndWritesNoTerminator) {
  const std::string text = "ab\u20ACc";  // the euro sign takes bytes 2 to 4
  tvu_view_set_text(&codeHandle, text.data(), static_cast<uint32_t>(text.size()));
  struct Case {
    uint32_t capacity;
    uint32_t copied;
  };
  // Capacity 4 has room for only two of the euro sign's three bytes, so the copy stops at 2;
  // capacity 5 ends just after it. The result is the full length, 6, whatever was copied.
  for (const Case c : {Case{3, 2}, Case{4, 2}, Case{5, 5}, Case{6, 6}, Case{100, 6}}) {
    char buffer[100];
    // The fill makes the byte after the copy checkable: a terminator there would replace the '#'.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(tvu_view_text(&codeHandle, buffer, c.capacity), 6u) << c.capacity;
    EXPECT_EQ(std::string(buffer, c.copied), text.substr(0, c.copied)) << c.capacity;
    EXPECT_EQ(buffer[c.copied], '#') << c.capacity;
  }
  EXPECT_EQ(tvu_view_text(&codeHandle, nullptr, 0), 6u);
}

TEST_F(CodeViewCalls, OtherKindsAndNullHandlesAreLeftAlone) {
  tvu_view_set_text(&spriteHandle, "x", 1);
  tvu_view_set_module_name(&spriteHandle, "x");
  EXPECT_TRUE(sprite.calls.empty());
  EXPECT_EQ(sprite.module, "");
  char buffer[8] = "keep";
  EXPECT_EQ(tvu_view_text(&spriteHandle, buffer, sizeof buffer), 0u);
  EXPECT_EQ(tvu_view_text(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(tvu_view_picker_dock(&spriteHandle), nullptr);
  tvu_view_set_text(nullptr, "x", 1);
  tvu_view_set_text(&codeHandle, nullptr, 5);  // null counts as empty
  EXPECT_EQ(code.text, "");
}

TEST_F(CodeViewCalls, ModuleNameDefaultsToMain) {
  tvu_view_set_module_name(&codeHandle, nullptr);
  EXPECT_EQ(code.module, "main");
  tvu_view_set_module_name(&codeHandle, "hero");
  EXPECT_EQ(code.module, "hero");
}

TEST_F(CodeViewCalls, CaretLabelIsCutAtACharacterWithATerminator) {
  // Unlike the text copy, a failed label call must overwrite the buffer with an empty string,
  // which the stale contents prove.
  char buffer[32] = "stale";
  EXPECT_EQ(tvu_view_caret_label(nullptr, 0, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "stale");
  EXPECT_EQ(tvu_view_caret_label(&spriteHandle, 0, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  // "line 2, col é": the é takes bytes 12 and 13.
  EXPECT_EQ(tvu_view_caret_label(&codeHandle, 1, buffer, 14), 14u);
  // The 14 bytes need 15 with the terminator. Capacity 14 leaves 13 for text, which would split
  // the last character, so it is dropped whole and 12 bytes remain.
  EXPECT_STREQ(buffer, "line 2, col ");
  EXPECT_EQ(tvu_view_caret_label(&codeHandle, 1, buffer, 15), 14u);
  EXPECT_STREQ(buffer, "line 2, col \u00E9");
}

TEST_F(CodeViewCalls, EditGoesToTheFilePanelThenDocumentsThenCode) {
  FakeCodeView files{TVU_VIEW_FILES};
  TVUViewHandle filesHandle{&files, 0};
  EXPECT_EQ(tvu_view_edit(&filesHandle, TVU_EDIT_SELECT_ALL), 1);
  EXPECT_EQ(files.calls, std::vector<std::string>{"files edit 3"});
  // The state arrives through the pointer even though the panel callback returned false.
  EXPECT_EQ(tvu_view_edit_state(&filesHandle), 0x3u);

  EXPECT_EQ(tvu_view_edit(&codeHandle, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(code.calls, std::vector<std::string>{"code edit 0"});
  EXPECT_EQ(tvu_view_edit_state(&codeHandle), 0x45u);

  EXPECT_EQ(tvu_view_edit(&spriteHandle, TVU_EDIT_UNDO), 0);
  EXPECT_TRUE(sprite.calls.empty());
  EXPECT_EQ(tvu_view_edit(nullptr, TVU_EDIT_UNDO), 0);
  EXPECT_EQ(tvu_view_edit_state(nullptr), 0u);
}

TEST_F(CodeViewCalls, NullSiblingTextRemovesTheModule) {
  tvu_view_set_sibling(&codeHandle, "enemy.py", "x = 1", 5);
  EXPECT_EQ(code.sibling, "enemy.py=x = 1");
  EXPECT_FALSE(code.siblingRemoved);
  tvu_view_set_sibling(&codeHandle, "enemy.py", nullptr, 0);
  EXPECT_TRUE(code.siblingRemoved);
}

TEST_F(CodeViewCalls, DestroyingThePickerDockHandleLeavesThePicker) {
  FakeCodeView picker{TVU_VIEW_CODE};
  code.picker = &picker;
  TVUViewHandle* dock = tvu_view_picker_dock(&codeHandle);
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->view, &picker);
  EXPECT_EQ(dock->owns, 0);
  tvu_view_destroy(dock);
  // Getting the same pointer again shows that the handle is kept between calls and that destroying
  // it, with owns at 0, did not free it.
  EXPECT_EQ(tvu_view_picker_dock(&codeHandle), dock);
  picker.text = "still here";  // the sanitiser catches a freed picker
  EXPECT_EQ(dock->view, &picker);
  // The picker is a local that dies before the fixture's code view, so the pointer is cleared
  // here.
  code.picker = nullptr;
  EXPECT_EQ(tvu_view_picker_dock(&codeHandle), nullptr);
}

TEST_F(CodeViewCalls, TypingBarWithoutTablesHasNoKeys) {
  // The pointer starts as a non-null dummy that is never read through, so finding null later
  // proves the call wrote it even with no keys to return.
  const TVUTypingKey* keys = reinterpret_cast<const TVUTypingKey*>(&code);
  EXPECT_EQ(tvu_typing_keys(0, &keys), 0u);
  EXPECT_EQ(keys, nullptr);
  EXPECT_EQ(tvu_typing_keys(2, &keys), 0u);
  EXPECT_EQ(tvu_view_typing_key(&codeHandle, nullptr), 0);
  static_assert(sizeof(TVUTypingKey) == 64);
}

}  // namespace
}  // namespace tvu
