// The mechanics section of the main page: the groups of the project's
// mechanics and tuned scripts, slider drags written once, steps and switches,
// the automatic switch with its call line, and Reset All.
#include <string>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/project/document_views.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/tests/settings_view_fixture.h"

namespace tvu::settings {
namespace {

// Drives the settings page with presses, drags and keys, then checks both ends of an edit: the
// text of the session's files and what the matching row shows. The fixture puts one mechanic in
// the shared pack library, and project() attaches a session whose module file holds other values
// than the library's defaults, so a reset can be seen. Edits are also counted through the
// project's undo steps, with the count taken after the files are set up.
void setText(game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The marker keeps a missing file apart from an empty one in a failed comparison.
std::string textOf(game::Session& session, std::string_view name) {
  const std::vector<uint8_t>* bytes = session.file(name);
  return bytes == nullptr ? "<none>" : std::string(bytes->begin(), bytes->end());
}

// The entry has no "auto" key, so the switch test can tell that the press wrote one.
constexpr const char* kSettings =
    R"({"mechanics": [{"id": "jump", "module": "double_jump", "version": "1.2", "hooks": {"update": "early"}}]})";

class TuneRows : public SettingsViewTest {
 public:
  void SetUp() override {
    // Clears what an earlier test may have left before this manifest goes in.
    packs::resetLibrary();
    registerSettingsEdits();
    // The HEIGHT default of 4 differs from the 7 in the project's file. FLOAT has no line in that
    // file, and the file's ON is not declared here.
    const std::string manifest =
        R"({"kind": "mechanic", "id": "jump", "title": "Double jump", "module": "double_jump",
            "interface": {"settings": [{"name": "HEIGHT", "default": 4}, {"name": "FLOAT", "default": 0.5}]}})";
    ASSERT_TRUE(tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), nullptr, 0));
  }
  void TearDown() override {
    SettingsViewTest::TearDown();
    packs::resetLibrary();
  }
  game::Session& project(TVUViewHandle* v, const std::string& settings = kSettings) {
    game::Session& session = attach(v, settings);
    load(v, settings);
    setText(session, "main.py", "SPEED: tune(1, 6) = 2  # Run speed\ndef update():\n    pass\n");
    setText(session, "double_jump.py", "HEIGHT: tune(1, 9) = 7\nON: tune() = True\n");
    // The rows are looked up right after this call, so a frame is drawn once both scripts are in
    // the session.
    tvu_view_frame(v, 0);
    return session;
  }
  // Presses the slider at a fraction of its track, then moves it to others.
  static void drag(TVUViewHandle* v, const char* name, std::vector<float> fractions, uint32_t end) {
    const Target* t = find(v, name);
    // A fatal failure here leaves only this helper; the test that called it goes on to its own
    // checks.
    ASSERT_NE(t, nullptr);
    view(v).setScroll(t->y0 - view(v).height / 2);  // the row in sight, where a pointer can reach it
    float start = 0;
    float stop = 0;
    view(v).sliderTrack(*t, &start, &stop);
    // Targets lie in page coordinates and events in view coordinates, so the scroll is taken off.
    // A row from 1000 to 1040 in a view 800 high asks for scroll 600, which puts the pointer at
    // 420.
    const float y = (t->y0 + t->y1) / 2 - view(v).scrollY;
    // A fraction above 1 lies past the end of the track: on a track from 100 to 200, 1.4 gives
    // 240.
    const auto at = [&](float f) { return start + (stop - start) * f; };
    double time = 1;
    TVUEvent e{};
    e.kind = TVU_EVENT_PRESS;
    e.x = at(fractions.front());
    e.y = y;
    e.time = time;
    tvu_view_handle_event(v, &e);
    // Starts at 1 because the press has used the first fraction.
    for (size_t i = 1; i < fractions.size(); ++i) {
      e.kind = TVU_EVENT_DRAG;
      e.x = at(fractions[i]);
      e.time = time += 1;
      tvu_view_handle_event(v, &e);
    }
    // The closing event keeps the last position, so it ends the drag without moving the pointer
    // again.
    e.kind = end;
    tvu_view_handle_event(v, &e);
  }
};

TEST_F(TuneRows, AProjectWithoutMechanicsShowsItsTunedScriptWithOnlyOpen) {
  TVUViewHandle* bare = make(TVU_VIEW_SETTINGS);
  EXPECT_EQ(label(bare, "settings.mechanics.intro"), "No mechanics in this project.");
  EXPECT_NE(find(bare, "settings.addMechanics"), nullptr);

  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = project(v, "{}");
  EXPECT_EQ(label(v, "settings.mechanics.intro"), "A slider changes the number in the mechanic's file.");
  EXPECT_TRUE(hasItem(v, "main.py"));
  EXPECT_EQ(label(v, "settings.tune.main.open"), "Open main.py");
  EXPECT_EQ(label(v, "settings.tune.main.SPEED"), "Run speed");
  EXPECT_EQ(value(v, "settings.tune.main.SPEED"), "2");
  // These controls belong to a mechanic's group, and with "{}" as settings the project names no
  // mechanic.
  const std::vector<std::string> none = {"settings.mechanic.jump.auto", "settings.mechanic.jump.reset",
                                         "settings.mechanic.jump.remove"};
  for (const std::string& id : none) EXPECT_EQ(find(v, id.c_str()), nullptr) << id;
  press(v, "settings.tune.main.open");
  EXPECT_EQ(view(v).openKind, kOpenProjectFile);
  EXPECT_STREQ(view(v).openName.data, "main.py");
  (void)session;
}

TEST_F(TuneRows, ADragWritesOnceAndACancelWritesNothing) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = project(v);
  const size_t steps = session.projectFiles().undoSteps.size();
  // On the range 1 to 9 the last fraction would give 12.2, so the 9 in the file shows that the
  // value is held at the maximum. The press and three moves together may add only one undo step.
  drag(v, "settings.tune.double_jump.HEIGHT", {0.2f, 0.6f, 0.9f, 1.4f}, TVU_EVENT_RELEASE);
  EXPECT_EQ(textOf(session, "double_jump.py"), "HEIGHT: tune(1, 9) = 9\nON: tune() = True\n");
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 1);
  EXPECT_EQ(value(v, "settings.tune.double_jump.HEIGHT"), "9");
  EXPECT_EQ(documentEditState(viewOf(v)) & 1u, 1u);
  // Undo goes through the view's own key handling and must bring back the 7 from before the whole
  // drag, not a value from the middle of it.
  key(v, TVU_KEY_CHARACTER, TVU_MOD_COMMAND, 'z');
  EXPECT_EQ(textOf(session, "double_jump.py"), "HEIGHT: tune(1, 9) = 7\nON: tune() = True\n");

  // Halfway along the track is 5, but the drag ends with DRAG_OUT instead of a release, so the
  // file has to keep its 7.
  drag(v, "settings.tune.double_jump.HEIGHT", {0.0f, 0.5f}, TVU_EVENT_DRAG_OUT);
  EXPECT_EQ(textOf(session, "double_jump.py"), "HEIGHT: tune(1, 9) = 7\nON: tune() = True\n");
  // Back at the first count: the undo took the drag's step away and the cancelled drag added none.
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps);
  EXPECT_EQ(value(v, "settings.tune.double_jump.HEIGHT"), "7");
}

TEST_F(TuneRows, StepsStopAtTheEndsAndSwitchesToggle) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = project(v);
  // Two steps take HEIGHT from 7 to 9, its maximum, so the third has nothing to change and must
  // not leave an undo step.
  press(v, "settings.tune.double_jump.HEIGHT", kActionIncrement);
  press(v, "settings.tune.double_jump.HEIGHT", kActionIncrement);
  EXPECT_EQ(value(v, "settings.tune.double_jump.HEIGHT"), "9");
  const size_t steps = session.projectFiles().undoSteps.size();
  press(v, "settings.tune.double_jump.HEIGHT", kActionIncrement);  // at the maximum
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps);

  EXPECT_NE(find(v, "settings.tune.double_jump.ON")->flags & kTargetChecked, 0u);
  press(v, "settings.tune.double_jump.ON");
  EXPECT_NE(textOf(session, "double_jump.py").find("ON: tune() = False"), std::string::npos);
  EXPECT_EQ(find(v, "settings.tune.double_jump.ON")->flags & kTargetChecked, 0u);
}

TEST_F(TuneRows, TurningTheAutomaticSwitchOffShowsTheLineToCall) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  game::Session& session = project(v);
  EXPECT_TRUE(hasItem(v, "Double jump"));
  EXPECT_TRUE(hasItem(v, "1.2"));
  EXPECT_EQ(label(v, "settings.mechanic.jump.auto"), "Run Double jump automatically");
  EXPECT_EQ(find(v, "settings.mechanic.jump.call"), nullptr);
  press(v, "settings.mechanic.jump.auto");
  EXPECT_EQ(find(v, "settings.mechanic.jump.auto")->flags & kTargetChecked, 0u);
  // The shown call matches the module and hook in kSettings, double_jump and update, and the
  // hook's "early" is worded as "first".
  EXPECT_TRUE(hasItem(v, "double_jump.update()"));
  EXPECT_TRUE(hasItem(v, "  # "));
  EXPECT_TRUE(hasItem(v, "in your update(), first"));
  EXPECT_NE(textOf(session, "settings.tavloproj").find("\"auto\""), std::string::npos);

  // Reset All writes the library's defaults in one step.
  const size_t steps = session.projectFiles().undoSteps.size();
  press(v, "settings.mechanic.jump.reset");
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 1);
  EXPECT_EQ(value(v, "settings.tune.double_jump.HEIGHT"), "4");

  // Remove asks on page 5.
  press(v, "settings.mechanic.jump.remove");
  EXPECT_EQ(view(v).page, kPageMechanic);
  EXPECT_TRUE(view(v).confirmRemove);
}

}  // namespace
}  // namespace tvu::settings
