// The Project Settings main page: its controls and texts, typed sizes, the
// three menus, the effect switches, and the slider's steps and drag.
#include <cmath>
#include <string>

#include "editor/project/document_views.h"
#include "editor/settings/view/tests/settings_view_fixture.h"

namespace tvu::settings {
namespace {

constexpr std::string_view kEffects =
    R"({"render":{"enabled":true,"bloom":{"enabled":true,"intensity":0.5},"vignette":{"enabled":true,"intensity":0.98}}})";

using MainPage = SettingsViewTest;

// Checks the same page by several routes: the targets, the laid out items, the text read out for
// accessibility and the words drawn. A row missing from one of them would otherwise go unnoticed.
TEST_F(MainPage, ShowsEveryControlWithItsLabelAndTheSizeInWords) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, R"({"sceneSize":{"width":320,"height":180}})"));
  for (const char* id : {"settings.done", "settings.title", "settings.creator", "settings.entry", "settings.resolution",
                         "settings.effects", "settings.effect.bloom", "settings.palette", "settings.addPacks"}) {
    EXPECT_NE(find(v, id), nullptr) << id;
  }
  EXPECT_EQ(label(v, "settings.title"), "Game Name");
  EXPECT_EQ(label(v, "settings.creator"), "Creator");
  EXPECT_EQ(value(v, "settings.resolution"), "Default \u00B7 320 \u00D7 180");
  EXPECT_EQ(value(v, "settings.entry"), "main.py");
  EXPECT_EQ(value(v, "settings.palette"), "PICO-8");
  // 320 by 180 is one of the listed sizes, so the number fields for a custom size stay away.
  EXPECT_EQ(find(v, "settings.width"), nullptr);
  EXPECT_TRUE(hasItem(v, "320 \u00D7 180 (16:9)"));
  EXPECT_TRUE(hasItem(v, "Tavlo Script"));
  EXPECT_TRUE(hasItem(v, "Every project runs on Tavlo Script."));
  EXPECT_TRUE(hasItem(v, "Players see this. Saved with the game."));
  EXPECT_TRUE(hasItem(v, "No packs in this project."));
  // What the page says is read out too.
  const std::string read = access(v);
  for (const char* line : {"heading \"General\"", "text \"Script Runtime\" = Tavlo Script ",
                           "text \"Every project runs on Tavlo Script.\"", "text \"320 \u00D7 180 (16:9)\"",
                           "text \"Players see this. Saved with the game.\"", "text \"No packs in this project.\""}) {
    EXPECT_NE(read.find(line), std::string::npos) << line << "\n" << read;
  }
  // The empty fields draw their placeholders; the header names the game.
  const std::string texts = drawn(v);
  EXPECT_NE(texts.find("My Game\n"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Your name\n"), std::string::npos);
  EXPECT_NE(texts.find("Untitled\n"), std::string::npos);
  // The project's name takes the place of "Untitled" while the settings have no title of their
  // own. The title "Hop" loaded below is drawn as well.
  tvu_view_set_project_name(v, "Gem Run");
  EXPECT_NE(drawn(v).find("Gem Run\n"), std::string::npos);

  ASSERT_TRUE(load(v, R"({"title":"Hop","sceneSize":{"width":300,"height":200},"packs":[{"id":"forest","title":"Forest"}]})"));
  // 300 by 200 matches none of the listed sizes, so the menu reads "Custom" and both number fields
  // appear.
  EXPECT_EQ(value(v, "settings.resolution"), "Custom");
  EXPECT_EQ(value(v, "settings.width"), "300");
  EXPECT_EQ(value(v, "settings.height"), "200");
  EXPECT_TRUE(hasItem(v, "300 \u00D7 200"));
  EXPECT_FALSE(hasItem(v, "No packs in this project."));
  EXPECT_EQ(label(v, "settings.pack.forest.remove"), "Remove Forest");
  const std::string named = drawn(v);
  EXPECT_NE(named.find("Hop\n"), std::string::npos);
  EXPECT_EQ(named.find("My Game\n"), std::string::npos);
}

// One text typed into one field, with the whole size expected after the commit, so that a change
// leaking into the other dimension shows up too.
struct TypedSize {
  const char* field;
  const char* text;
  int32_t width;
  int32_t height;
};

TEST_F(MainPage, TypedSizesFallBackClampAndCommitOnce) {
  // All cases start from 300 by 200. Text without a number falls back to the default, 320 or 180.
  // Numbers are held to the range, so 5000 gives 1920 and 63 gives 64. " -7px" is read as -7 and
  // raised to 64, and a number too big for 32 bits still ends at the maximum. "+301" is stored as
  // 300.
  const TypedSize cases[] = {
      {"settings.width", "abc", 320, 200},          {"settings.width", "5000", 1920, 200},
      {"settings.width", "63", 64, 200},            {"settings.width", " -7px", 64, 200},
      {"settings.width", "99999999999", 1920, 200}, {"settings.height", "99999999999", 300, 1080},
      {"settings.height", "x", 300, 180},           {"settings.height", "+301", 300, 300},
  };
  for (const TypedSize& c : cases) {
    TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
    ASSERT_TRUE(load(v, R"({"sceneSize":{"width":300,"height":200}})"));
    const uint32_t generation = tvu_view_document_generation(v);
    type(v, c.field, c.text);
    EXPECT_EQ(view(v).doc.width, c.width) << c.field << " " << c.text;
    EXPECT_EQ(view(v).doc.height, c.height) << c.field << " " << c.text;
    // Exactly one generation more means the fallback or clamping is part of the same commit, not a
    // second one after it.
    EXPECT_EQ(tvu_view_document_generation(v), generation + 1) << c.text;
    const std::string size = "\"width\" : " + std::to_string(c.width);
    EXPECT_NE(stored(v).find(size), std::string::npos) << stored(v);
    EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  }

  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, R"({"sceneSize":{"width":300,"height":200}})"));
  const std::string before = stored(v);
  // A cancelled field must leave both the stored text and the undo history untouched, even when
  // the typed value was valid.
  type(v, "settings.width", "640", kFieldCancelled);
  type(v, "settings.title", "Never", kFieldCancelled);
  EXPECT_EQ(stored(v), before);
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);
  type(v, "settings.title", "Hop");
  type(v, "settings.creator", "Ada");
  EXPECT_EQ(view(v).doc.title, "Hop");
  EXPECT_EQ(view(v).doc.creator, "Ada");
}

// choose() counts from 1 and takes 0 as a dismissal, while the list from menu() is indexed from 0,
// so choose(v, 13) picks sizes[12].
TEST_F(MainPage, MenusListTheirChoicesAndCommitWhatIsChosen) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, R"({"player":{"main":{"name":"game.py"}}})"));
  press(v, "settings.entry");
  // No script list has been set yet, so the menu offers just the script the settings name.
  EXPECT_EQ(menu(v), (std::vector<std::pair<std::string, bool>>{{"game.py", true}}));
  choose(v, 1);
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);  // the same script: nothing to commit
  tvu_view_set_project_scripts(v, "main.py\ngame.py\n");
  press(v, "settings.entry");
  EXPECT_EQ(menu(v), (std::vector<std::pair<std::string, bool>>{{"main.py", false}, {"game.py", true}}));
  choose(v, 1);
  EXPECT_EQ(view(v).doc.mainScript, "main.py");

  press(v, "settings.resolution");
  const auto sizes = menu(v);
  ASSERT_EQ(sizes.size(), 14u);
  EXPECT_EQ(sizes[0], (std::pair<std::string, bool>{"128 \u00D7 128  PICO-8", false}));
  EXPECT_EQ(sizes[6], (std::pair<std::string, bool>{"320 \u00D7 180  Default", true}));
  EXPECT_EQ(sizes[13], (std::pair<std::string, bool>{"Custom", false}));
  const uint32_t generation = tvu_view_document_generation(v);
  // Choosing "Custom" opens the number fields without touching the document, so the generation
  // stays as it was.
  choose(v, 14);
  EXPECT_EQ(tvu_view_document_generation(v), generation);
  EXPECT_EQ(value(v, "settings.resolution"), "Custom");
  EXPECT_NE(find(v, "settings.width"), nullptr);
  press(v, "settings.resolution");
  // The size is still 320 by 180 here, yet the tick has moved to "Custom": the choice is
  // remembered by the view, not worked out from the size.
  EXPECT_TRUE(menu(v)[13].second);
  EXPECT_FALSE(menu(v)[6].second);
  choose(v, 13);
  EXPECT_EQ(view(v).doc.width, 1920);
  EXPECT_EQ(view(v).doc.height, 1080);
  // Picking a listed size ends the custom choice, so the fields go away again.
  EXPECT_EQ(find(v, "settings.width"), nullptr);
  EXPECT_EQ(value(v, "settings.resolution"), "1080p \u00B7 1920 \u00D7 1080");

  press(v, "settings.palette");
  const auto palettes = menu(v);
  ASSERT_EQ(palettes.size(), 13u);
  // Counts the ticks so that two palettes marked at once would fail, which checking the expected
  // entry alone would miss.
  uint32_t checked = 0;
  for (const auto& [title, on] : palettes) checked += on ? 1 : 0;
  EXPECT_EQ(checked, 1u);
  EXPECT_TRUE(palettes[1].second) << palettes[1].first;  // "pico8", the default
  choose(v, 1);
  EXPECT_EQ(view(v).doc.defaultPalette, "tavlo16");
  press(v, "settings.palette");
  choose(v, 0);  // dismissed
  EXPECT_EQ(view(v).doc.defaultPalette, "tavlo16");
}

// The master switch disables the single switches and removes the sliders, but each effect's own
// state has to survive in the document so that turning it back on restores the picture.
TEST_F(MainPage, TheMasterSwitchDimsTheEffectsAndHidesTheirSliders) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, kEffects));
  EXPECT_NE(find(v, "settings.effect.bloom.intensity"), nullptr);
  EXPECT_TRUE(hasItem(v, "50%"));
  EXPECT_EQ(value(v, "settings.effect.bloom.intensity"), "50%");
  EXPECT_EQ(find(v, "settings.effect.scanlines.intensity"), nullptr);  // switched off
  press(v, "settings.effects");
  EXPECT_FALSE(view(v).doc.effectsOn);
  for (const char* id : {"settings.effect.bloom", "settings.effect.scanlines", "settings.effect.curvature",
                         "settings.effect.vignette", "settings.effect.aberration"}) {
    ASSERT_NE(find(v, id), nullptr) << id;
    EXPECT_TRUE(find(v, id)->flags & kTargetDisabled) << id;
  }
  EXPECT_FALSE(press(v, "settings.effect.bloom"));
  EXPECT_EQ(find(v, "settings.effect.bloom.intensity"), nullptr);
  EXPECT_FALSE(hasItem(v, "50%"));
  // effects follows the order of the rows, so index 0 is bloom, 1 scanlines and 3 vignette.
  EXPECT_TRUE(view(v).doc.effects[0].on);
  EXPECT_EQ(view(v).doc.effects[0].intensity, 0.5);
  press(v, "settings.effects");
  press(v, "settings.effect.scanlines");
  EXPECT_TRUE(view(v).doc.effects[1].on);
  EXPECT_NE(find(v, "settings.effect.scanlines.intensity"), nullptr);
}

// From 0.98 one step right would pass the top, so it stops at 1.0. A second press changes nothing
// and must not commit, and one step left gives 0.95. Rounding to hundredths is what allows these
// exact comparisons.
TEST_F(MainPage, ArrowStepsCommitToTheNearestHundredthWithinTheRange) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, kEffects));
  ProjectSettingsView& s = view(v);
  const Target* slider = find(v, "settings.effect.vignette.intensity");
  ASSERT_NE(slider, nullptr);
  // Keys go to the focused target, so the slider is given the focus by its id first.
  s.focusId = slider->id;
  key(v, TVU_KEY_RIGHT);
  EXPECT_EQ(s.doc.effects[3].intensity, 1.0);
  EXPECT_EQ(documentEditState(viewOf(v)), 1u);
  const uint32_t generation = tvu_view_document_generation(v);
  key(v, TVU_KEY_RIGHT);
  EXPECT_EQ(tvu_view_document_generation(v), generation);
  EXPECT_EQ(s.doc.undoSteps.size(), 1u);
  key(v, TVU_KEY_LEFT);
  EXPECT_EQ(s.doc.effects[3].intensity, 0.95);
  // Only the adjustment activations step a slider.
  EXPECT_FALSE(press(v, "settings.effect.vignette.intensity"));
  EXPECT_EQ(s.doc.effects[3].intensity, 0.95);
}

TEST_F(MainPage, ADragIsOneStepAndNoneWhenItComesBack) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS, 800, 1600);
  tvu_view_set_sheet_window(v, 1);  // the whole page in sight
  ASSERT_TRUE(load(v, kEffects));
  ProjectSettingsView& s = view(v);
  // Turns a fraction of the track into a point in the view. The target is looked up afresh on each
  // call, because a new layout clears and refills the list and would leave an old pointer behind.
  // A failed assert leaves just this lambda, with x and y as they were.
  const auto at = [&](double fraction, float* x, float* y) {
    const Target* t = find(v, "settings.effect.bloom.intensity");
    ASSERT_NE(t, nullptr);
    float start = 0;
    float end = 0;
    s.sliderTrack(*t, &start, &end);
    *x = start + static_cast<float>(fraction) * (end - start);
    const Rect r = s.targets.viewRect(*t, s.scrollY);
    *y = (r.y0 + r.y1) / 2;
  };
  float x = 0;
  float y = 0;
  at(0.5, &x, &y);
  send(v, TVU_EVENT_PRESS, x, y);
  EXPECT_TRUE(tvu_view_pixel_busy(v));
  at(0.73, &x, &y);
  send(v, TVU_EVENT_DRAG, x, y);
  // The value follows the pointer during the drag, before the release commits anything.
  EXPECT_NEAR(s.doc.effects[0].intensity, 0.73, 1e-9);
  EXPECT_TRUE(tvu_view_pixel_busy(v));
  at(0.5, &x, &y);
  send(v, TVU_EVENT_DRAG, x, y);
  send(v, TVU_EVENT_RELEASE, x, y);
  EXPECT_FALSE(tvu_view_pixel_busy(v));
  // The drag came back to where it began, so the release finds no change and records no step.
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);
  EXPECT_EQ(s.doc.effects[0].intensity, 0.5);

  // x and y still point at 0.5 here, so the press itself does not move the value.
  send(v, TVU_EVENT_PRESS, x, y);
  at(0.73, &x, &y);
  send(v, TVU_EVENT_DRAG, x, y);
  send(v, TVU_EVENT_RELEASE, x, y);
  EXPECT_NEAR(s.doc.effects[0].intensity, 0.73, 1e-9);
  EXPECT_EQ(s.doc.undoSteps.size(), 1u);
  EXPECT_TRUE(documentEdit(viewOf(v), 0));
  EXPECT_EQ(s.doc.effects[0].intensity, 0.5);

  // A cancelled drag, or new settings text in the middle of one, commits nothing.
  send(v, TVU_EVENT_PRESS, x, y);
  send(v, TVU_EVENT_DRAG_OUT, x, y);
  EXPECT_EQ(s.doc.effects[0].intensity, 0.5);
  send(v, TVU_EVENT_PRESS, x, y);
  // Loading ends the drag and clears the undo history, including the redo left from above. The
  // release that follows has no drag to finish, so the state stays 0.
  ASSERT_TRUE(load(v, kEffects));
  EXPECT_FALSE(tvu_view_pixel_busy(v));
  send(v, TVU_EVENT_RELEASE, x, y);
  EXPECT_EQ(s.doc.effects[0].intensity, 0.5);
  EXPECT_EQ(documentEditState(viewOf(v)), 0u);
}

// The three packs also show how a row is named: b has no title and goes by its alias, and c has
// neither and goes by its id. Removing the middle one tells a return to its own place apart from
// being added at the end.
TEST_F(MainPage, RemovingAPackUndoesIntoItsPlace) {
  TVUViewHandle* v = make(TVU_VIEW_SETTINGS);
  ASSERT_TRUE(load(v, R"({"packs":[{"id":"a","title":"A"},{"id":"b","alias":"bee"},{"id":"c"}]})"));
  EXPECT_TRUE(hasItem(v, "bee"));
  EXPECT_TRUE(hasItem(v, "c"));
  press(v, "settings.pack.b.remove");
  ASSERT_EQ(view(v).doc.packs.size(), 2u);
  EXPECT_EQ(find(v, "settings.pack.b.remove"), nullptr);
  // The second argument picks the direction, 0 for undo and 1 for redo, and a result of 1 means
  // that a step was taken.
  EXPECT_EQ(tvu_view_edit(v, 0), 1);
  ASSERT_EQ(view(v).doc.packs.size(), 3u);
  EXPECT_EQ(view(v).doc.packs[1].id, "b");
  EXPECT_EQ(documentEditState(viewOf(v)), 2u);
  EXPECT_EQ(tvu_view_edit(v, 1), 1);
  EXPECT_EQ(view(v).doc.packs.size(), 2u);
}

}  // namespace
}  // namespace tvu::settings
