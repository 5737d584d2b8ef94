// The document helpers and the project settings view's C calls, over a fake
// font view and a fake settings view registered as the window would register
// the real ones: kinds, undo and redo, siblings, generations, busy, and the
// settings text, script list and action queue the host reads.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/chrome_services.h"
#include "editor/project/document_views.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// Plain data that the registered functions expose or record into. Undo steps are just counters
// here: an undo call is noted in undoCalls and leaves undos and redos as they were.
struct FakeFontView : View {
  void build(double) override {}
  uint64_t undos = 0;
  uint64_t redos = 0;
  uint32_t generation = 1;
  bool stroking = false;
  // The transparent comparison lets the map be searched with other string types without building a
  // std::string first.
  std::map<std::string, std::vector<uint8_t>, std::less<>> siblings;
  std::vector<std::string> siblingNames;
  std::vector<bool> undoCalls;  // the `redo` of each undo call
  uint32_t editedCalls = 0;
};

// Holds a real SettingsDocument, so loading and writing the settings text go through the real
// code, while undo, scripts and actions are plain fields.
struct FakeSettingsView : View {
  void build(double) override {}
  SettingsDocument document;
  std::vector<std::string> scripts;
  std::string projectName;
  // Starts out true so that a load, which sets it to false, leaves a visible trace.
  bool enteringCustomSize = true;
  // -1 means no slider is being dragged; any other value makes the view busy.
  int32_t draggedSlider = -1;
  std::deque<int32_t> actions;
  bool canUndo = false;
  bool canRedo = false;
  std::vector<bool> undoCalls;
  std::string mechanic;
  uint32_t editedCalls = 0;
};

// Neither a font nor a settings view, so the casts in the registered functions fail for it. It
// stands in for the code view as well.
struct FakeSpriteView : View {
  void build(double) override {}
};

// The settings text the fake code view was given.
std::string codeSettings;

class DocumentViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services are shared by the whole program. They are copied here, changed in copies and
    // put back in TearDown(), so other tests find them as they were.
    savedChrome_ = chromeServices();
    savedProject_ = projectServices();
    ChromeServices chrome = savedChrome_;
    chrome.makeView = [](uint32_t kind) -> View* {
      // The settings and mechanics kinds share one class, and a kind not named here gets no view.
      if (kind == TVU_VIEW_FONT) return new FakeFontView();
      if (kind == TVU_VIEW_SETTINGS || kind == TVU_VIEW_MECHANICS) return new FakeSettingsView();
      if (kind == TVU_VIEW_SPRITE || kind == TVU_VIEW_CODE) return new FakeSpriteView();
      return nullptr;
    };
    setChromeServices(chrome);
    ProjectServices project = savedProject_;
    project.fontView = [](View& view, FontViewFields* fields) {
      // The cast is how a view's kind is told: a view of another class, or none, gives false, and
      // fields is left untouched.
      auto* font = dynamic_cast<FakeFontView*>(&view);
      if (font == nullptr) return false;
      *fields = {font->undos, font->redos, font->generation, font->stroking, false, &font->siblings,
                 &font->siblingNames};
      return true;
    };
    // A static cast is enough here as long as callers have asked fontView first, which refuses
    // views of other kinds.
    project.fontUndo = [](View& view, bool redo) { static_cast<FakeFontView&>(view).undoCalls.push_back(redo); };
    project.fontEdited = [](View& view) {
      auto& font = static_cast<FakeFontView&>(view);
      ++font.editedCalls;
      // An edit raises the generation, so a test can tell from that number how many edits were
      // reported.
      ++font.generation;
    };
    project.settingsView = [](View& view, SettingsViewFields* fields) {
      auto* settings = dynamic_cast<FakeSettingsView*>(&view);
      if (settings == nullptr) return false;
      *fields = {settings->document.generation, settings->draggedSlider != -1, &settings->scripts,
                 &settings->projectName, &settings->actions};
      return true;
    };
    project.settingsLoad = [](View& view, std::string_view text) {
      auto& settings = static_cast<FakeSettingsView&>(view);
      // The load's result is returned, but the drag and the size entry are reset and an edit is
      // counted even if the text was refused.
      const bool loaded = settings.document.load(text.data(), text.size());
      settings.enteringCustomSize = false;
      settings.draggedSlider = -1;
      ++settings.editedCalls;
      return loaded;
    };
    project.settingsText = [](View& view) { return static_cast<FakeSettingsView&>(view).document.json(); };
    project.settingsCanUndoStep = [](View& view, bool redo) {
      auto& settings = static_cast<FakeSettingsView&>(view);
      return redo ? settings.canRedo : settings.canUndo;
    };
    project.settingsUndo = [](View& view, bool redo) {
      static_cast<FakeSettingsView&>(view).undoCalls.push_back(redo);
    };
    project.settingsEdited = [](View& view) { ++static_cast<FakeSettingsView&>(view).editedCalls; };
    project.settingsShowMechanic = [](View& view, std::string_view name) {
      static_cast<FakeSettingsView&>(view).mechanic = name;
    };
    project.codeSetProjectSettings = [](View&, std::string_view text) {
      codeSettings = text;
      return true;
    };
    setProjectServices(project);
    // The views are made after both sets of services are in place, since makeView decides which
    // fake stands behind a handle.
    font_ = tvu_view_create(TVU_VIEW_FONT, nullptr);
    settings_ = tvu_view_create(TVU_VIEW_SETTINGS, nullptr);
    sprite_ = tvu_view_create(TVU_VIEW_SPRITE, nullptr);
    ASSERT_NE(font_, nullptr);
    ASSERT_NE(settings_, nullptr);
  }
  void TearDown() override {
    // The views go first, while the services they were made with are still registered.
    for (TVUViewHandle* handle : {font_, settings_, sprite_}) tvu_view_destroy(handle);
    setChromeServices(savedChrome_);
    setProjectServices(savedProject_);
  }

  FakeFontView& font() { return static_cast<FakeFontView&>(*viewOf(font_)); }
  FakeSettingsView& settings() { return static_cast<FakeSettingsView&>(*viewOf(settings_)); }

  ChromeServices savedChrome_{};
  ProjectServices savedProject_{};
  TVUViewHandle* font_ = nullptr;
  TVUViewHandle* settings_ = nullptr;
  TVUViewHandle* sprite_ = nullptr;
};

TEST_F(DocumentViews, EditsGoToTheListThatHasAStep) {
  // Edit 0 is undo and 1 is redo; 2 is refused further down. The view's undo function is not
  // called unless there is a step to take.
  EXPECT_FALSE(documentEdit(viewOf(font_), 0));  // nothing to undo: nothing called
  EXPECT_TRUE(font().undoCalls.empty());
  EXPECT_EQ(documentEditState(viewOf(font_)), 0u);
  font().undos = 2;
  // The state is a pair of bits, 1 for undo and 2 for redo, so a font with both kinds of step
  // gives 3.
  EXPECT_EQ(documentEditState(viewOf(font_)), 1u);
  EXPECT_TRUE(documentEdit(viewOf(font_), 0));
  EXPECT_FALSE(documentEdit(viewOf(font_), 1));
  EXPECT_FALSE(documentEdit(viewOf(font_), 2));
  font().redos = 1;
  EXPECT_EQ(documentEditState(viewOf(font_)), 3u);
  EXPECT_TRUE(documentEdit(viewOf(font_), 1));
  EXPECT_EQ(font().undoCalls, (std::vector<bool>{false, true}));

  EXPECT_FALSE(documentEdit(viewOf(settings_), 1));
  settings().canRedo = true;
  EXPECT_EQ(documentEditState(viewOf(settings_)), 2u);
  EXPECT_TRUE(documentEdit(viewOf(settings_), 1));
  EXPECT_FALSE(documentEdit(viewOf(settings_), 0));
  // One entry, although three edits were asked for: the two refused ones did not reach the view.
  EXPECT_EQ(settings().undoCalls, (std::vector<bool>{true}));

  // A view that is no document and a null view get the same answers. The 77 shows that a refused
  // call leaves the caller's number alone.
  for (View* other : {viewOf(sprite_), static_cast<View*>(nullptr)}) {
    EXPECT_FALSE(documentEdit(other, 0));
    EXPECT_EQ(documentEditState(other), 0u);
    uint32_t generation = 77;
    EXPECT_FALSE(documentGeneration(other, &generation));
    EXPECT_EQ(generation, 77u);
    EXPECT_FALSE(documentBusy(other));
    EXPECT_FALSE(documentSibling(other, "main.py", nullptr, 0));
  }
}

TEST_F(DocumentViews, SiblingsKeepTheFontsListInNameOrder) {
  const uint8_t script[] = {'x'};
  EXPECT_TRUE(documentSibling(viewOf(font_), "main.py", script, 1));
  EXPECT_TRUE(documentSibling(viewOf(font_), "enemy.py", script, 1));
  // Null bytes take the name off the list again instead of storing an empty file.
  EXPECT_TRUE(documentSibling(viewOf(font_), "main.py", nullptr, 0));
  EXPECT_EQ(font().siblingNames, (std::vector<std::string>{"enemy.py"}));
  EXPECT_EQ(font().siblings.at("enemy.py"), (std::vector<uint8_t>{'x'}));
  EXPECT_EQ(font().editedCalls, 3u);
  uint32_t generation = 0;
  EXPECT_TRUE(documentGeneration(viewOf(font_), &generation));
  // The font starts at generation 1 and three edits were reported, the removal included: 1 + 3 =
  // 4.
  EXPECT_EQ(generation, 4u);

  // A null name is refused before anything changes, so neither the list nor the edit count moves.
  EXPECT_FALSE(documentSibling(viewOf(font_), nullptr, script, 1));
  EXPECT_EQ(font().siblingNames.size(), 1u);
  EXPECT_EQ(font().editedCalls, 3u);
  EXPECT_FALSE(documentSibling(viewOf(settings_), "main.py", script, 1));
}

TEST_F(DocumentViews, BusyWhileAStrokeOrASliderDragLasts) {
  EXPECT_FALSE(documentBusy(viewOf(font_)));
  font().stroking = true;
  EXPECT_TRUE(documentBusy(viewOf(font_)));
  EXPECT_FALSE(documentBusy(viewOf(settings_)));
  settings().draggedSlider = 2;
  EXPECT_TRUE(documentBusy(viewOf(settings_)));
}

TEST_F(DocumentViews, SettingsTextLoadsAndComesBackWholeOrNotAtAll) {
  // Makes a text of 492 bytes, well past what a small fixed buffer would hold.
  const std::string padding(480, 'p');
  const std::string text = "{\"title\":\"" + padding + "\"}";
  settings().draggedSlider = 1;
  ASSERT_TRUE(tvu_view_set_project_settings(settings_, reinterpret_cast<const uint8_t*>(text.data()),
                                            static_cast<uint32_t>(text.size())));
  EXPECT_FALSE(settings().enteringCustomSize);
  EXPECT_EQ(settings().draggedSlider, -1);
  EXPECT_EQ(settings().editedCalls, 1u);
  uint32_t generation = 0;
  EXPECT_TRUE(documentGeneration(viewOf(settings_), &generation));
  EXPECT_EQ(generation, settings().document.generation);

  // With no buffer the call just reports the length, so a host can ask for the size first and then
  // fetch the text.
  const uint32_t length = tvu_view_project_settings(settings_, nullptr, 0);
  ASSERT_EQ(length, settings().document.json().size());
  ASSERT_GT(length, 490u);
  std::string small(10, '#');
  // A buffer that is too small stays untouched, and the full length is still returned. A caller
  // has to compare that length with its own size before using the buffer.
  EXPECT_EQ(tvu_view_project_settings(settings_, small.data(), 10), length);
  EXPECT_EQ(small, std::string(10, '#'));
  // One byte longer than the size passed on, so a write past the end would overwrite the last '#'.
  std::string exact(length + 1, '#');
  EXPECT_EQ(tvu_view_project_settings(settings_, exact.data(), length), length);
  EXPECT_EQ(exact.substr(0, length), settings().document.json());
  EXPECT_EQ(exact[length], '#');  // no terminator

  // Valid JSON, but an array rather than an object, so it is refused.
  EXPECT_FALSE(tvu_view_set_project_settings(settings_, reinterpret_cast<const uint8_t*>("[1]"), 3));
  EXPECT_FALSE(tvu_view_set_project_settings(font_, reinterpret_cast<const uint8_t*>("{}"), 2));
  EXPECT_EQ(tvu_view_project_settings(font_, exact.data(), length), 0u);
  EXPECT_FALSE(tvu_view_set_project_settings(nullptr, nullptr, 0));
}

TEST_F(DocumentViews, ACodeViewTakesTheSettingsTextAndNothingElse) {
  TVUViewHandle* code = tvu_view_create(TVU_VIEW_CODE, nullptr);
  EXPECT_TRUE(tvu_view_set_project_settings(code, reinterpret_cast<const uint8_t*>("{\"a\":1}"), 7));
  EXPECT_EQ(codeSettings, "{\"a\":1}");
  // A null text counts as empty whatever length comes with it, so the 5 is not used to read from
  // it.
  EXPECT_TRUE(tvu_view_set_project_settings(code, nullptr, 5));
  EXPECT_EQ(codeSettings, "");
  // A code view accepts the settings text but does not give it back.
  EXPECT_EQ(tvu_view_project_settings(code, nullptr, 0), 0u);
  tvu_view_destroy(code);
}

TEST_F(DocumentViews, ScriptsNameAndMechanicReachTheView) {
  // One script per line; the empty line between a and b yields no entry. A null list clears the
  // scripts.
  tvu_view_set_project_scripts(settings_, "a\n\nb\n");
  EXPECT_EQ(settings().scripts, (std::vector<std::string>{"a", "b"}));
  tvu_view_set_project_scripts(settings_, nullptr);
  EXPECT_TRUE(settings().scripts.empty());
  tvu_view_set_project_name(settings_, "Gem Run");
  EXPECT_EQ(settings().projectName, "Gem Run");
  tvu_view_show_mechanic(settings_, "dash");
  EXPECT_EQ(settings().mechanic, "dash");
  tvu_view_show_mechanic(settings_, nullptr);
  EXPECT_EQ(settings().mechanic, "");
  // Two script lists and one name make three edits. Showing a mechanic changes what is on view and
  // not the document, so it adds none.
  EXPECT_EQ(settings().editedCalls, 3u);

  TVUViewHandle* mechanics = tvu_view_create(TVU_VIEW_MECHANICS, nullptr);
  tvu_view_set_project_name(mechanics, "also a settings page");
  EXPECT_EQ(static_cast<FakeSettingsView&>(*viewOf(mechanics)).projectName, "also a settings page");
  tvu_view_destroy(mechanics);
}

TEST_F(DocumentViews, ActionsComeOutOldestFirst) {
  // 0 means the queue is empty, so a host can keep calling until it gets 0.
  EXPECT_EQ(tvu_view_settings_action(settings_), 0);
  settings().actions = {1, 1};
  EXPECT_EQ(tvu_view_settings_action(settings_), 1);
  EXPECT_EQ(tvu_view_settings_action(settings_), 1);
  EXPECT_EQ(tvu_view_settings_action(settings_), 0);
  settings().actions = {1};
  // Asking through a font view or a null handle gives 0 as well and takes nothing from the
  // settings view's queue.
  EXPECT_EQ(tvu_view_settings_action(font_), 0);
  EXPECT_EQ(tvu_view_settings_action(nullptr), 0);
  EXPECT_EQ(settings().actions.size(), 1u);
}

}  // namespace
}  // namespace tvu
