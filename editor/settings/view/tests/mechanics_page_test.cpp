// The Mechanics pages over mechanics added as the host adds them: the list
// with its chips, search and footer, adding with what a mechanic requires (or
// the sentence that refuses it), the note that undoes an add in one step,
// removing after a confirmation that names what needs it, and page 5's tabs.
#include <string>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/code/lexer.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/mechanics_words.h"
#include "editor/settings/view/tests/settings_view_fixture.h"
#include "test-support/zip_writer.h"

namespace tvu::settings {
namespace {

// Drives the Mechanics list and a mechanic's own page through the fixture's press, key and label
// calls, then compares what the view shows with what the document links. The tests put mechanics
// into the pack library first and open a view afterwards, so the first layout already sees them. A
// press travels through the view into the settings document and, for an add or a removal, leaves a
// note with an Undo button. The pack library is shared by the whole process, so the fixture
// empties it around each test.
constexpr const char* kModule = "def update():\n    pass\n";

// A mechanic whose archive holds its module; `extra` are more manifest members.
void mechanic(const std::string& id, const std::string& title, const std::string& extra = "",
              const std::string& module = kModule) {
  // The manifest is joined as plain text with no escaping, so an id or title must not hold a quote
  // or backslash. `extra` goes in after a comma as ready-made JSON members. With "coins", "Coins"
  // and no extra the result is {"kind": "mechanic", "id": "coins", "title": "Coins"}.
  const std::string manifest = R"({"kind": "mechanic", "id": ")" + id + R"(", "title": ")" + title + "\"" +
                               (extra.empty() ? "" : ", " + extra) + "}";
  tavlo_test::ZipWriter zip;
  tavlo_test::ZipWriterEntry entry;
  // The module sits at the archive's root under the id, so "a" gives a.py, the name later looked
  // up in the project's session.
  entry.name = id + ".py";
  entry.data.assign(module.begin(), module.end());
  zip.add(std::move(entry));
  const std::vector<uint8_t> archive = zip.finish();
  // A failed ASSERT returns from this helper but not from the test that called it, so the manifest
  // is printed to explain the failures that follow.
  ASSERT_TRUE(tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), archive.data(),
                            static_cast<uint32_t>(archive.size())))
      << manifest;
}

// Adds helpers that read the view's and the document's state directly, so a test can check that a
// press changed one and not the other.
class MechanicsPages : public SettingsViewTest {
 public:
  void SetUp() override {
    // Cards are compared as whole lists, so a mechanic left over from an earlier test would break
    // them.
    packs::resetLibrary();
    registerSettingsEdits();
  }
  void TearDown() override {
    // The base fixture is torn down while the library still holds the test's mechanics; the
    // library is emptied after that.
    SettingsViewTest::TearDown();
    packs::resetLibrary();
  }
  // A view on page 4 of a game with a main script and the given settings.
  TVUViewHandle* withGame(const std::string& settings = "{}") {
    TVUViewHandle* v = make(TVU_VIEW_MECHANICS);
    game::Session& session = attach(v, settings);
    const std::string main = "def start():\n    pass\n\ndef update():\n    pass\n";
    session.setFile("main.py", reinterpret_cast<const uint8_t*>(main.data()), main.size());
    // The settings are loaded into the view once main.py is in the session, so the view starts
    // from a game that already has its script.
    load(v, settings);
    return v;
  }
  static std::vector<std::string> cards(TVUViewHandle* v) {
    ProjectSettingsView& s = view(v);
    // Targets belong to a layout, and typing or a press may have outdated it, so it is brought up
    // to date before the list is walked.
    s.ensureLayout();
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < s.targets.count; ++i) {
      // The first data slot tells what type a target is. The label is resolved through the target
      // list's own text, and for a card it is the title, so this returns "Coins" rather than
      // "coins".
      if (s.targets.targets[i].data[0] == kTypeMechanicCard) ids.push_back(s.targets.text(s.targets.targets[i].label));
    }
    return ids;
  }
  static std::vector<std::string> linked(TVUViewHandle* v) {
    std::vector<std::string> ids;
    // Keeps the document's order, which the add, remove and undo tests compare exactly.
    for (const MechanicLink& link : view(v).doc.mechanics) ids.push_back(link.id);
    return ids;
  }
  static void refresh(TVUViewHandle* v) { tvu_view_frame(v, 0); }
};

TEST_F(MechanicsPages, JoiningNamesPutsAndBeforeTheLast) {
  EXPECT_EQ(joinNames({}), "");
  EXPECT_EQ(joinNames({"A"}), "A");
  EXPECT_EQ(joinNames({"A", "B"}), "A and B");
  EXPECT_EQ(joinNames({"A", "B", "C"}), "A, B and C");
}

TEST_F(MechanicsPages, TheListIsNarrowedByCategoryAndEveryWordOfTheSearch) {
  mechanic("dash", "Dash", R"("category": "movement", "description": "A quick dash forward.")");
  mechanic("jump", "Jump", R"("category": "movement", "description": "Jump high over walls.")");
  mechanic("coins", "Coins", R"("category": "collect", "description": "Pick up coins.")");
  // Jump is linked by the settings alone, without a press on its button, so "Added" and the
  // footer's count of 1 come from the document.
  TVUViewHandle* v = withGame(R"({"mechanics": [{"id": "jump"}]})");
  EXPECT_EQ(label(v, "mechanics.filter.all"), "All");
  EXPECT_EQ(label(v, "mechanics.filter.movement"), "Movement");
  EXPECT_EQ(label(v, "mechanics.filter.collect"), "Collect");
  // No mechanic here has the camera category, so it gets no chip.
  EXPECT_EQ(find(v, "mechanics.filter.camera"), nullptr);
  // The cards come in alphabetical order, not in the order dash, jump, coins in which they were
  // added.
  EXPECT_EQ(cards(v), (std::vector<std::string>{"Coins", "Dash", "Jump"}));
  EXPECT_EQ(value(v, "mechanics.jump.add"), "Added");
  EXPECT_EQ(label(v, "mechanics.jump.add"), "Open Jump");
  EXPECT_EQ(value(v, "mechanics.dash.add"), "Add");
  const std::string footer = "1 in this project \u00B7 More mechanics arrive with Tavlo updates.";
  EXPECT_EQ(label(v, "mechanics.footer"), footer);

  press(v, "mechanics.filter.collect");
  EXPECT_EQ(cards(v), (std::vector<std::string>{"Coins"}));
  EXPECT_NE(find(v, "mechanics.filter.collect")->flags & kTargetSelected, 0u);
  press(v, "mechanics.filter.all");

  // The host's search field narrows the list as it is typed.
  press(v, "mechanics.search");
  // The words may stand in different places: "jump" is in the title, "walls" in the description
  // alone.
  view(v).fieldTyped("jump walls", 0);
  EXPECT_EQ(cards(v), (std::vector<std::string>{"Jump"}));
  // Each word matches a mechanic on its own, but no mechanic has both, so the list is empty. The
  // footer still counts the project's links, not the cards shown.
  view(v).fieldTyped("jump coins", 0);
  EXPECT_TRUE(cards(v).empty());
  EXPECT_TRUE(hasItem(v, "No mechanic matches."));
  EXPECT_EQ(label(v, "mechanics.footer"), footer);
}

TEST_F(MechanicsPages, ALongSummaryShowsTwoLinesAndAShortenedThird) {
  std::string words;
  // Sixty numbered words make about 400 characters, more than three lines of the card hold, and
  // the numbers show which word a line starts with.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  mechanic("long", "Long", R"("description": ")" + words + "\"");
  TVUViewHandle* v = make(TVU_VIEW_MECHANICS, 700, 600);
  // The comma operator runs the layout before the items are bound, so the reference sees the
  // finished list.
  const std::vector<PageItem>& items = (view(v).ensureLayout(), view(v).items);
  // The summary's lines stand in the card's text column, under the title.
  float column = -1;
  std::vector<std::string> summary;
  for (const PageItem& item : items) {
    // The title has to come before its summary in the items, because it sets the column that the
    // small lines are matched against. Until then -1 keeps other small text out.
    if (item.kind == kItemBold && item.text == "Long") column = item.left;
    if (item.kind == kItemSmall && item.left == column) summary.push_back(item.text);
  }
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_TRUE(summary[0].starts_with("word0 "));
  EXPECT_TRUE(summary[2].ends_with("\u2026")) << summary[2];
}

TEST_F(MechanicsPages, AddIsOneStepOrAReviewOrARefusal) {
  mechanic("coins", "Coins");
  mechanic("b", "B");
  mechanic("c", "C");
  mechanic("a", "A", R"("requires": {"mechanics": ["b", "c"]})");
  mechanic("lonely", "Lonely", R"("requires": {"packs": ["forest"]})");
  TVUViewHandle* v = withGame();
  ProjectSettingsView& s = view(v);

  // Coins requires nothing, so the button in the list adds it at once and the page stays the same.
  ASSERT_TRUE(press(v, "mechanics.coins.add"));
  EXPECT_EQ(linked(v), (std::vector<std::string>{"coins"}));
  EXPECT_EQ(s.page, kPageMechanics);
  EXPECT_EQ(s.noteText, "Added Coins");

  // What comes with it is shown before anything is added.
  ASSERT_TRUE(press(v, "mechanics.a.add"));
  EXPECT_EQ(s.page, kPageMechanic);
  EXPECT_EQ(s.mechanicId, "a");
  EXPECT_EQ(linked(v), (std::vector<std::string>{"coins"}));
  const std::string addLabel = value(v, "mechanic.add");
  // The order of two requirements on the same level is left open, so both wordings pass.
  EXPECT_TRUE(addLabel == "Add to Project (and B and C)" || addLabel == "Add to Project (and C and B)") << addLabel;

  // A refusal opens the page with the model's sentence, until OK or Escape.
  s.goTo(kPageMechanics, "");
  ASSERT_TRUE(press(v, "mechanics.lonely.add"));
  EXPECT_EQ(s.page, kPageMechanic);
  EXPECT_EQ(s.mechanicId, "lonely");
  // The plan is asked for again here so the sentence is compared with the model's own message
  // instead of a copy. The required pack "forest" was never added, which is why the plan refuses.
  const mechanics::AddPlan plan = mechanics::planAdd(*s.session, "lonely");
  ASSERT_NE(plan.refusal, mechanics::kCanAdd);
  EXPECT_EQ(s.refusal, plan.message);
  EXPECT_TRUE(hasItem(v, "Can't add Lonely"));
  press(v, "mechanic.refusal.ok");
  EXPECT_TRUE(s.refusal.empty());
  EXPECT_EQ(find(v, "mechanic.refusal.ok"), nullptr);
  press(v, "mechanic.add");
  EXPECT_FALSE(s.refusal.empty());
  key(v, TVU_KEY_ESCAPE);
  EXPECT_TRUE(s.refusal.empty());
  EXPECT_EQ(s.page, kPageMechanic);  // Escape only took the card away

  // Without a game there is nothing to add to.
  TVUViewHandle* bare = make(TVU_VIEW_MECHANICS);
  press(bare, "mechanics.coins.add");
  EXPECT_EQ(view(bare).page, kPageMechanic);
  EXPECT_NE(find(bare, "mechanic.add")->flags & kTargetDisabled, 0u);
  // Calls the add directly, past the disabled button, to show that it refuses by itself and leaves
  // a sentence.
  EXPECT_FALSE(view(bare).addMechanic("coins"));
  EXPECT_EQ(view(bare).refusal, "Open a project to add a mechanic.");
}

TEST_F(MechanicsPages, AnAddedChainIsNamedRequestedFirstAndUndoneInOneStep) {
  mechanic("c", "C");
  mechanic("b", "B", R"("requires": {"mechanics": ["c"]})");
  mechanic("a", "A", R"("requires": {"mechanics": ["b"]})");
  TVUViewHandle* v = withGame();
  ProjectSettingsView& s = view(v);
  s.showMechanic("a");
  ASSERT_TRUE(press(v, "mechanic.add"));
  // Links are written with requirements first: a needs b and b needs c, so c comes first and the
  // requested a last. The note turns this round and begins with A.
  EXPECT_EQ(linked(v), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(s.noteText, "Added A, B and C");
  EXPECT_EQ(label(v, "mechanics.note.undo"), "Undo Adding A, B and C");
  EXPECT_EQ(label(v, "mechanic.remove"), "Remove A");
  EXPECT_EQ(value(v, "mechanic.open"), "a.py");

  ASSERT_TRUE(press(v, "mechanics.note.undo"));
  EXPECT_TRUE(linked(v).empty());
  // Undo has to take back the copied module files together with the links, for the requested
  // mechanic and for those that came with it.
  EXPECT_EQ(s.session->file("a.py"), nullptr);
  EXPECT_EQ(s.session->file("c.py"), nullptr);
  EXPECT_TRUE(s.noteText.empty());

  // A later step of the view takes the Undo button away but keeps the words.
  ASSERT_TRUE(press(v, "mechanic.add"));
  // After this edit the latest step is no longer the add that the button names.
  ASSERT_TRUE(s.commit(s.doc.setText(Field::creator, "Ada")));
  EXPECT_EQ(s.noteText, "Added A, B and C");
  EXPECT_EQ(find(v, "mechanics.note.undo"), nullptr);
}

TEST_F(MechanicsPages, RemovingAsksAndNamesWhatNeedsIt) {
  mechanic("c", "C");
  mechanic("b", "B", R"("requires": {"mechanics": ["c"]})");
  mechanic("a", "A", R"("requires": {"mechanics": ["b"]})");
  mechanic("solo", "Solo");
  TVUViewHandle* v = withGame();
  ProjectSettingsView& s = view(v);
  // Adding a brings c and b with it, so the document holds c, b, a and then solo.
  ASSERT_TRUE(s.addMechanic("a"));
  ASSERT_TRUE(s.addMechanic("solo"));

  // The "remove:" prefix asks for the confirmation instead of just the page; an id that isn't
  // known opens none.
  tvu_view_show_mechanic(v, "remove:zzz");
  EXPECT_FALSE(s.confirmRemove);
  struct Case {
    const char* id;
    const char* title;
    std::vector<std::string> buttons;  // ids of the choices, and the words of the first
    const char* first;
  };
  // The first button counts the mechanic and whatever needs it, directly or through another.
  // Nothing needs solo, so there is no "all" choice; a needs b, which makes two; b needs c and a
  // needs b, which makes three.
  const Case cases[] = {
      {"solo", "Remove Solo?", {"mechanic.remove.only", "mechanic.remove.cancel"}, "Remove"},
      {"b", "Remove B?", {"mechanic.remove.all", "mechanic.remove.only", "mechanic.remove.cancel"}, "Remove Both"},
      {"c", "Remove C?", {"mechanic.remove.all", "mechanic.remove.only", "mechanic.remove.cancel"}, "Remove All 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    tvu_view_show_mechanic(v, (std::string("remove:") + c.id).c_str());
    EXPECT_EQ(s.page, kPageMechanic);
    EXPECT_EQ(s.mechanicId, c.id);
    EXPECT_TRUE(hasItem(v, c.title));
    std::vector<std::string> shown;
    // The ids are tried in a fixed order that matches `buttons`, so this checks which choices
    // exist, not how they are placed.
    for (const char* id : {"mechanic.remove.all", "mechanic.remove.only", "mechanic.remove.cancel"}) {
      if (find(v, id) != nullptr) shown.push_back(id);
    }
    EXPECT_EQ(shown, c.buttons);
    EXPECT_EQ(value(v, c.buttons.front().c_str()), c.first);
    // Escape must leave the links alone, since the next case counts on the same four mechanics.
    key(v, TVU_KEY_ESCAPE);
    EXPECT_FALSE(s.confirmRemove);
    EXPECT_EQ(find(v, "mechanic.remove.cancel"), nullptr);
  }

  // Removing with what needs it is one step, named in the note.
  tvu_view_show_mechanic(v, "remove:b");
  ASSERT_TRUE(press(v, "mechanic.remove.all"));
  // Removal follows what needs b, not what b needs, so c stays although nothing uses it any more.
  EXPECT_EQ(linked(v), (std::vector<std::string>{"c", "solo"}));
  EXPECT_EQ(s.noteText, "Removed B and A");
  press(v, "mechanics.note.undo");
  // Undo puts b and a back between c and solo, not at the end.
  EXPECT_EQ(linked(v), (std::vector<std::string>{"c", "b", "a", "solo"}));
}

TEST_F(MechanicsPages, ThePageShowsItsCodeColouredNumberedAndWrapped) {
  // This line is 135 characters long, and its two runs of 60 letters have no space to break at.
  const std::string longLine = "    total = " + std::string(60, 'x') + " + " + std::string(60, 'y') + "\n";
  // The raw string needs the j delimiter because the example itself contains a bracket followed by
  // a quote, which would end a plain one.
  mechanic("coins", "Coins", R"j("example": "coins.pick(hero)")j", "def update():\n" + longLine + "    return total\n");
  TVUViewHandle* v = withGame();
  ProjectSettingsView& s = view(v);
  s.showMechanic("coins");
  EXPECT_EQ(label(v, "mechanic.tab.0"), "How to Use");
  ASSERT_TRUE(press(v, "mechanic.copy"));
  // The view copies nothing itself here; it leaves the request and its text in these fields.
  EXPECT_EQ(s.openKind, kOpenCopyText);
  EXPECT_STREQ(s.openName.data, "coins.pick(hero)");

  press(v, "mechanic.tab.1");
  EXPECT_EQ(s.tab, 1);
  EXPECT_TRUE(hasItem(v, "coins.py, 3 lines, in your language"));
  float panelRight = 0;
  float firstRowTop = -1;
  std::vector<float> rowsOfY;
  for (const PageItem& item : s.items) {
    if (item.kind == kItemTint && item.value == 4) panelRight = item.right;
    if (item.kind == kItemToken && item.text == "def") {
      EXPECT_EQ(item.value, static_cast<uint32_t>(code::TokenKind::keyword));
      firstRowTop = item.top;
    }
    // The run of x's is the one place in this module with that letter, so more than one entry
    // means a single name was cut into pieces.
    if (item.kind == kItemToken && item.text.find('x') != std::string::npos) rowsOfY.push_back(item.top);
  }
  ASSERT_GT(panelRight, 0);
  ASSERT_GE(firstRowTop, 0);
  // The long line is cut over more than one row, never past the panel.
  EXPECT_GT(rowsOfY.size(), 1u);
  for (const PageItem& item : s.items) {
    if (item.kind == kItemToken) {
      EXPECT_LE(item.right, panelRight);
    }
  }
  EXPECT_TRUE(hasItem(v, "3"));  // the last line's number

  // Opening the file asks the host for it and closes the settings.
  ASSERT_TRUE(s.addMechanic("coins"));
  ASSERT_TRUE(press(v, "mechanic.open"));
  EXPECT_EQ(s.openKind, kOpenProjectFile);
  EXPECT_STREQ(s.openName.data, "coins.py");
  EXPECT_EQ(tvu_view_settings_action(v), 1);
}

}  // namespace
}  // namespace tvu::settings
