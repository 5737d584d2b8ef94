// The files panel over a real session: its sections and tags, the menus its
// rows offer, renaming with refusals and the things question, deleting and
// undoing through the project's file steps, and what the items of pack files
// and credited files ask of the host and of the other editors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_record.h"
#include "editor/assets/house.h"
#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/register_asset_panels.h"
#include "editor/assets/panels/tests/panel_fixture.h"
#include "editor/capi/tvu_packs.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/l10n.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/project/project_services.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/view/settings_view.h"
#include "editor/kit/testing/named_target.h"

namespace tvu {
namespace {

using tvu_panels_test::draws;
using tvu_panels_test::menuTitles;
using tvu_panels_test::openView;
using tvu_panels_test::secondaryPress;
using tvu_panels_test::setText;
using tvu_panels_test::textOf;
using Titles = std::vector<std::string>;

// Adds a pack or mechanic to the library from its manifest alone.
void addManifest(const std::string& manifest) {
  // A failed ASSERT returns from this helper only. The calling test runs on without the pack, so
  // the manifest is printed to show which one was refused.
  ASSERT_TRUE(tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), nullptr, 0)) << manifest;
}

// Holds one files panel over a real session and project. The helpers reach rows by key and targets
// by name, and each builds a frame before it looks, so a test can change files and ask again
// without building one itself.
class FilesPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is shared by the whole process, so it is emptied before and after each test. A
    // pack left by another test would change sections and menus here.
    packs::resetLibrary();
    settings::registerSettingsEdits();
    project.init(nullptr);
    openView(view, TVU_VIEW_FILES, &project, &session);
  }
  // Puts back what outlives the fixture. The locale matters because the Read Me test leaves it on
  // German, while the other tests compare English titles.
  void TearDown() override {
    packs::resetLibrary();
    l10nSetLocale(0);
    project.destroy();
  }

  const TVUFrame& frame() { return *view.buildFrame(0); }
  // Headers as "[key]", files by key, in order.
  std::string listed() {
    // Rows are filled by a build, so without this call the text would describe the files as they
    // were at the last frame.
    frame();
    std::string text;
    for (const FilesView::Row& row : view.rows) {
      // A space follows each entry, the last one included, so expected strings end in a space: two
      // bare headers give "[scripts] [assets] ".
      text += row.kind == FilesView::kHeaderRow ? "[" + row.key + "]" : row.key;
      text += " ";
    }
    return text;
  }
  // Null when the frame has no target of that name. The pointer leads into the view's own target
  // list, so use it before the next build.
  const Target* target(const std::string& name) {
    frame();
    return tvu::testing::namedTarget(view.targets, name);
  }
  void press(const std::string& name, uint32_t action = kActionPress) {
    const Target* t = target(name);
    ASSERT_NE(t, nullptr) << name;
    // The activation gets a copy because the original lies in view.targets, which the view may
    // rebuild while it handles the press.
    const Target copy = *t;
    view.activate(copy, action);
  }
  // Opens the menu by row name at point 0,0, without a pointer event, and leaves it open, so a
  // test can go on to check flags or select from it.
  Titles menuOf(const std::string& name) {
    frame();
    view.rowMenu(name, 0, 0);
    return menuTitles(view);
  }
  // Opens the row's menu afresh so that menuSerial belongs to this menu when the item is selected.
  // Any menu that was open before is replaced.
  void choose(const std::string& name, uint32_t item) {
    menuOf(name);
    view.menuSelect(view.menuSerial, item);
  }
  // Untouched placeholder art for `file`, listed in the record with the hash of its bytes.
  void recordArt(const std::string& file, const std::string& bytes) {
    setText(session, file, bytes);
    art::Record record;
    record.valid = true;
    record.style = art::kPlaceholders;
    art::Role role;
    role.role = "hero";
    role.file = file;
    record.roles.push_back(role);
    // Hashing the very bytes stored above makes the file count as untouched. Storing other bytes
    // later, without calling this again, turns it into an edited one.
    record.setHash(file, art::hashOf(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    // This replaces the whole settings file, so packs or mechanics a test had linked there are
    // gone afterwards.
    setText(session, "settings.tavloproj", "{\"art\": " + art::writeRecord(record) + "}");
  }

  // Members are destroyed in reverse order, so the view goes first and does not outlive the
  // session and project whose addresses it holds.
  game::Session session;
  ProjectSession project{};
  FilesView view;
};

// Eight files are set and five are listed: the two .meta.json files and the one in the dot folder
// stay out. The Read Me stands above the sections, and a folder gets a section of its own after
// the assets.
TEST_F(FilesPanel, SectionsGroupTheFilesAndTheHeadersAlwaysShow) {
  EXPECT_EQ(listed(), "[scripts] [assets] ");
  EXPECT_TRUE(draws(frame(), "Scripts"));
  setText(session, "main.py", "");
  setText(session, "HERO.PNG", "png");
  setText(session, "notes.txt", "");
  setText(session, "hero.meta.json", "{}");
  setText(session, "art/guide.json", "{}");
  setText(session, "art/tree.meta.json", "{}");
  setText(session, ".cache/a.png", "");
  setText(session, "README.md", "# Hi");
  EXPECT_EQ(listed(), "README.md [scripts] main.py [assets] HERO.PNG notes.txt [pack:art] art/guide.json ");
  EXPECT_EQ(view.rows[0].label, "Read Me");
  // Under a folder's header the label drops the folder, while the key keeps the full path by which
  // the row is found.
  EXPECT_EQ(view.rowOf("art/guide.json")->label, "guide.json");
  EXPECT_EQ(view.rowOf("HERO.PNG")->icon, 3);

  // Collapsing keeps the header and hides its rows; expanding on an expanded
  // section changes nothing.
  press("files.section.assets", 8);
  EXPECT_EQ(listed(), "README.md [scripts] main.py [assets] HERO.PNG notes.txt [pack:art] art/guide.json ");
  // A plain press flips the section, whereas 8, the value of kActionExpand, only opens a closed
  // one. The folder section below keeps its row, since each section collapses by itself.
  press("files.section.assets");
  EXPECT_EQ(listed(), "README.md [scripts] main.py [assets] [pack:art] art/guide.json ");
  press("files.section.assets", 8);
  EXPECT_EQ(listed(), "README.md [scripts] main.py [assets] HERO.PNG notes.txt [pack:art] art/guide.json ");
}

TEST_F(FilesPanel, AMechanicEditedAwayFromItsInstalledTextIsTaggedChanged) {
  const std::string installed = "def update():\n    pass\n";
  addManifest(R"({"kind": "mechanic", "id": "jump", "title": "Jump", "files": ["jump.py", "jump_help.py"]})");
  // The mechanic must already be in the library here, because findMechanic's result is
  // dereferenced to compute the base hash. That hash is of the installed text, so the same text in
  // jump.py counts as unchanged.
  setText(session, "settings.tavloproj",
          R"({"mechanics": [{"id": "jump", "module": "jump", "version": "1.2", "hooks": {"update": "late"},
              "base": ")" + mechanics::normalisedHash(*packs::findMechanic("jump"), installed) + R"("}]})");
  setText(session, "jump.py", installed);
  setText(session, "jump_help.py", "");
  setText(session, "main.py", "");
  // The manifest's file list decides the section: jump_help.py goes under the mechanics although
  // the settings name only the module jump, and main.py stays with the scripts.
  EXPECT_EQ(listed(), "[scripts] main.py [mechanics] jump.py jump_help.py [assets] ");
  EXPECT_EQ(view.rowOf("jump.py")->tag, "1.2 \u00B7 after");
  EXPECT_FALSE(view.rowOf("jump.py")->changed);
  EXPECT_NE(target("files.mechanics.add"), nullptr);

  // Only the file changes while the recorded base hash stays, so the two no longer agree. The tag
  // then gives "Changed" in place of the version and hook.
  setText(session, "jump.py", installed + "# mine\n");
  frame();
  EXPECT_EQ(view.rowOf("jump.py")->tag, "Changed");
  EXPECT_TRUE(view.rowOf("jump.py")->changed);
  EXPECT_EQ(menuOf("jump.py"), (Titles{"Open", "Show Page", "-", "Remove Jump\u2026"}));
}

TEST_F(FilesPanel, PlaceholderArtIsTaggedAndOffersDrawing) {
  recordArt("hero.png", "untouched");
  setText(session, "photo.png", "mine");
  frame();
  const FilesView::Row* hero = view.rowOf("hero.png");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag, "Placeholder");
  EXPECT_TRUE(hero->placeholder);
  EXPECT_EQ(hero->artState, art::kUnchanged);
  const Titles after = {"-", "Open", "Rename\u2026", "Duplicate", "-", "Delete"};
  // An untouched placeholder offers all three art items. Once edited it loses Draw but keeps the
  // other styles, because it is still in the record; photo.png was never recorded and can only be
  // replaced.
  Titles untouched = {"Draw", "Replace With\u2026", "Use From Another Style\u2026"};
  untouched.insert(untouched.end(), after.begin(), after.end());
  EXPECT_EQ(menuOf("hero.png"), untouched);
  Titles plain = {"Replace With\u2026"};
  plain.insert(plain.end(), after.begin(), after.end());
  EXPECT_EQ(menuOf("photo.png"), plain);

  // These bytes no longer match the recorded hash, so the Placeholder tag goes although the record
  // itself is unchanged.
  setText(session, "hero.png", "edited");
  frame();
  EXPECT_EQ(view.rowOf("hero.png")->tag, "");
  Titles edited = {"Replace With\u2026", "Use From Another Style\u2026"};
  edited.insert(edited.end(), after.begin(), after.end());
  EXPECT_EQ(menuOf("hero.png"), edited);

  // Draw asks the sprite editor, then selects and opens the picture.
  choose("hero.png", FilesView::kItemDraw);
  // The selection is kept both in the view and in the project, so both are checked along with the
  // request to open the file.
  EXPECT_EQ(view.selection, "hero.png");
  EXPECT_STREQ(project.selectedAsset, "hero.png");
  EXPECT_EQ(view.openKind, FilesView::kOpenFile);
  EXPECT_STREQ(view.openName.data, "hero.png");
}

// Several sheets are hashed at once on a first list: each row still gets its own
// file's state, in name order, and each state is kept for the next list.
TEST_F(FilesPanel, ManyArtSheetsEachGetTheirOwnState) {
  constexpr size_t kSheets = 12;
  const std::vector<art::Role> house = art::houseList();
  // The loop below indexes the house list up to kSheets, so a shorter list has to stop the test
  // here.
  ASSERT_GE(house.size(), kSheets);
  art::Record record;
  record.valid = true;
  record.style = art::kPlaceholders;
  std::vector<std::string> names;
  for (size_t i = 0; i < kSheets; ++i) {
    const std::string name = house[i].role + ".png";
    const std::string bytes = "sheet bytes " + std::to_string(i);
    setText(session, name, bytes);
    // The role keeps what the house list says of it; only its file is set, to the name stored
    // above.
    art::Role role = house[i];
    role.file = name;
    record.roles.push_back(role);
    const std::string recorded = i % 3 == 0 ? "drawn before " + std::to_string(i) : bytes;  // every third edited
    record.setHash(name, art::hashOf(std::vector<uint8_t>(recorded.begin(), recorded.end())));
    names.push_back(name);
  }
  record.from = {{names[1], art::kPixel, 0}};  // untouched, but drawn in another style
  setText(session, "settings.tavloproj", "{\"art\": " + art::writeRecord(record) + "}");
  // A sorted copy gives the expected listing, while names keeps the order of creation, because the
  // checks below work out each state from its index.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::string expected = "[scripts] [assets] ";
  for (const std::string& name : sorted) expected += name + " ";
  EXPECT_EQ(listed(), expected);
  for (size_t i = 0; i < kSheets; ++i) {
    const FilesView::Row* row = view.rowOf(names[i]);
    ASSERT_NE(row, nullptr) << names[i];
    // Of the twelve sheets, 0, 3, 6 and 9 were recorded with other bytes and are edited. The other
    // eight are unchanged, and seven of them are placeholders: sheet 1 comes from another style,
    // so it is unchanged without being one.
    const uint8_t state = i % 3 == 0 ? art::kEdited : art::kUnchanged;
    const bool placeholder = state == art::kUnchanged && i != 1;
    EXPECT_EQ(row->artState, state) << names[i];
    EXPECT_EQ(row->placeholder, placeholder) << names[i];
    EXPECT_EQ(row->tag, placeholder ? "Placeholder" : "") << names[i];
    // The kept state is checked apart from the row, since a row could be right while the entry
    // saved for the next list belongs to another file.
    const auto seen = view.artSeen.find(names[i]);
    ASSERT_NE(seen, view.artSeen.end()) << names[i];
    EXPECT_EQ(seen->second.state, state) << names[i];
    EXPECT_EQ(seen->second.placeholder, placeholder) << names[i];
  }
}

// Forest is linked and in the library but has no files and no catalogue entry, so it gets no
// section. Caves has no files either, yet its catalogue entry gives it a header with a download
// row.
TEST_F(FilesPanel, LinkedPacksGetASectionOnlyWithFilesOrADownload) {
  addManifest(R"({"id": "forest", "title": "Forest"})");
  const std::string digest(64, 'a');
  const std::string catalogue = R"({"packs": [{"id": "caves", "title": "Caves", "path": "caves.tavlopack",
      "manifest": "caves.json", "size": 4200000, "manifestSize": 90, "sha256": ")" + digest +
                                R"(", "manifestSha256": ")" + digest + R"("}]})";
  ASSERT_EQ(tvu_packs_catalogue(catalogue.data(), static_cast<uint32_t>(catalogue.size())), 1u);
  setText(session, "settings.tavloproj", R"({"packs": [{"id": "forest"}, {"id": "caves", "title": "Deep Caves"}]})");
  EXPECT_EQ(listed(), "[scripts] [assets] [pack:caves] download:caves ");
  // The title in the project's link wins over the catalogue's "Caves". Row 2 is the pack's header,
  // after the two fixed ones.
  EXPECT_EQ(view.rows[2].label, "Deep Caves");
  // The size is counted in millions of bytes: 4,200,000 reads as 4.2 MB, where units of 1,048,576
  // would give 4.0.
  EXPECT_EQ(view.rowOf("download:caves")->label, "Download \u00B7 4.2 MB");

  // Activating the row asks the host for the download and marks the pack downloading.
  press("files.row.download:caves");
  EXPECT_EQ(view.openKind, FilesView::kOpenDownload);
  // The request carries the pack's id alone, without the "download:" that starts the row's key.
  EXPECT_STREQ(view.openName.data, "caves");
  EXPECT_EQ(tvu_packs_state("caves"), TVU_PACK_DOWNLOADING);

  // Plays the host's part by reporting a failure. The library changes outside the view, so a new
  // frame is needed before the label can offer another try.
  tvu_packs_download_failed("caves", TVU_PACK_NO_ANSWER);
  frame();
  EXPECT_EQ(view.rowOf("download:caves")->label, "No answer \u00B7 Try Again");
}

TEST_F(FilesPanel, SecondaryPressesOpenTheMenuOfWhatIsUnderThem) {
  setText(session, "main.py", "");
  const Target* header = target("files.section.scripts");
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(view.handleEvent(secondaryPress((header->x0 + header->x1) / 2, (header->y0 + header->y1) / 2)));
  // The press on a header is taken but opens no menu, which the serial still at 0 shows.
  EXPECT_EQ(view.menuSerial, 0u);

  EXPECT_TRUE(view.handleEvent(secondaryPress(100, 850)));
  EXPECT_EQ(menuTitles(view), (Titles{"Import Files\u2026"}));
  view.menuSelect(view.menuSerial, FilesView::kItemImport);
  EXPECT_EQ(view.openKind, FilesView::kOpenImport);
  EXPECT_STREQ(view.openName.data, "files");

  // Looked up again after the earlier events, so that its edges and id come from a fresh frame.
  const Target* row = target("files.row.main.py");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(view.handleEvent(secondaryPress(row->x0 + 20, (row->y0 + row->y1) / 2)));
  EXPECT_EQ(view.menuSubject, "main.py");
  EXPECT_EQ(menuTitles(view), (Titles{"Open", "Rename\u2026", "Duplicate", "-", "Delete"}));

  // The menu key with Shift opens the focused row's menu at its left edge, under it.
  view.focusId = row->id;
  TVUEvent key{};
  key.kind = TVU_EVENT_KEY_DOWN;
  key.key = FilesView::kMenuKey;
  key.modifiers = TVU_MOD_SHIFT;
  view.menuSerial = 0;
  EXPECT_TRUE(view.handleEvent(key));
  // The key has no pointer position to use, so the menu is placed from the row's own box: 12
  // points in from the left, at the bottom edge.
  EXPECT_EQ(view.menuPoint[0], row->x0 + 12);
  EXPECT_EQ(view.menuPoint[1], row->y1);

  // Without a game, empty space shows nothing and the press is not taken.
  FilesView alone;
  // A second view is used because the fixture's one has a session attached.
  openView(alone, TVU_VIEW_FILES, nullptr, nullptr);
  alone.buildFrame(0);
  EXPECT_FALSE(alone.handleEvent(secondaryPress(100, 100)));
  EXPECT_TRUE(draws(*alone.buildFrame(0), "Open a project to see its files."));
}

TEST_F(FilesPanel, TheReadMeFollowsTheInterfaceLanguageAndOffersTheOthers) {
  setText(session, "readme.fr.md", "fr");
  setText(session, "readme.ja.md", "ja");
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("ja")));
  EXPECT_EQ(listed(), "readme.ja.md [scripts] [assets] ");
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("de")));
  // There is no German file, so the row falls to the French one. Either way a single Read Me is
  // listed, whatever number of languages the project has.
  EXPECT_EQ(listed(), "readme.fr.md [scripts] [assets] ");

  press("files.row.readme.fr.md");
  EXPECT_EQ(view.openKind, FilesView::kOpenCommand);
  // A Read Me opens through a command with the file name after the colon, not through the request
  // used for ordinary files.
  EXPECT_STREQ(view.openName.data, "help.read-me:readme.fr.md");
  // The menu speaks the interface's language; the other Read Me keeps its own name.
  const auto shown = [](const char* english) { return std::string(l10nLookup(l10nHash(english), english)); };
  // The expected titles come from the same lookup the menu's language uses, so they follow the
  // German locale set above.
  const Titles menu = menuOf("readme.fr.md");
  EXPECT_EQ(menu, (Titles{shown("Open"), shown("Open in Another Language"), " \u65E5\u672C\u8A9E", shown("Edit as Text"),
                          "-", shown("Delete")}));
  // A literal word guards the comparison above: if the lookup gave back English for everything,
  // both sides would still agree.
  EXPECT_EQ(menu[0], "\u00D6ffnen");
  EXPECT_EQ(view.menuRows.data[1].flags & TVU_MENU_SUBMENU, TVU_MENU_SUBMENU);
  // The other language's entry has no fixed item constant here, so its id is read from the menu
  // row that follows the submenu.
  view.menuSelect(view.menuSerial, view.menuRows.data[2].id);
  EXPECT_STREQ(view.openName.data, "help.read-me:readme.ja.md");

  // Deleting the Read Me deletes every language's file in one step.
  choose("readme.fr.md", FilesView::kItemDelete);
  EXPECT_EQ(session.file("readme.fr.md"), nullptr);
  EXPECT_EQ(session.file("readme.ja.md"), nullptr);
  // One undo has to bring both files back, which shows that the deletion was recorded as a single
  // step.
  ASSERT_TRUE(view.undo(false));
  EXPECT_EQ(textOf(session.file("readme.fr.md")), "fr");
  EXPECT_EQ(textOf(session.file("readme.ja.md")), "ja");
}

TEST_F(FilesPanel, ARefusedRenameKeepsTheFieldOpenOnlyAfterReturn) {
  setText(session, "hero.png", "png");
  setText(session, "enemy.png", "png");
  choose("hero.png", FilesView::kItemRename);
  ASSERT_NE(view.fieldSerial, 0u);
  // The field holds the name without its extension, so the person types only the base and .png is
  // kept.
  EXPECT_STREQ(view.fieldText.data, "hero");
  EXPECT_STREQ(view.fieldLabel.data, "Name");

  // enemy.png exists, so the rename is refused. After Return the field comes back holding the
  // refused text, not the old name, so it can be corrected.
  view.fieldEnd(view.fieldSerial, "enemy", kFieldReturn);
  EXPECT_FALSE(view.renameMessage.empty());
  EXPECT_EQ(view.renamingName, "hero.png");
  ASSERT_NE(view.fieldSerial, 0u);
  EXPECT_STREQ(view.fieldText.data, "enemy");
  EXPECT_TRUE(draws(frame(), view.renameMessage));

  // The same refused name, ended by leaving the field, drops the rename quietly: no message, no
  // field, and the file keeps its name.
  view.fieldEnd(view.fieldSerial, "enemy", kFieldLeft);
  EXPECT_TRUE(view.renameMessage.empty());
  EXPECT_EQ(view.fieldSerial, 0u);
  EXPECT_NE(session.file("hero.png"), nullptr);

  choose("hero.png", FilesView::kItemRename);
  // "knight" is free and would be accepted, so the file staying put is due to the cancelling and
  // not to a refusal.
  view.fieldEnd(view.fieldSerial, "knight", kFieldCancelled);
  EXPECT_TRUE(view.renameMessage.empty());
  EXPECT_NE(session.file("hero.png"), nullptr);

  // Selected beforehand so that the last check can show the selection moving to the new name with
  // the file.
  view.selection = "hero.png";
  choose("hero.png", FilesView::kItemRename);
  view.fieldEnd(view.fieldSerial, "knight", kFieldReturn);
  EXPECT_EQ(session.file("hero.png"), nullptr);
  EXPECT_NE(session.file("knight.png"), nullptr);
  EXPECT_EQ(view.selection, "knight.png");
}

// A stand-in tilemap text: "image=BASE" and one "thing=NAME" line per thing.
int32_t countThings(std::string_view text, std::string_view base) {
  // The prefix and the line break bound the name, so "hero" does not count a line such as
  // "thing=hero2".
  const std::string line = "thing=" + std::string(base) + "\n";
  int32_t count = 0;
  // Each match moves the search on by its own length. In the level text used below, the lines at
  // 12 and 23 are found, which makes 2.
  for (size_t at = 0; (at = text.find(line, at)) != std::string_view::npos; at += line.size()) ++count;
  return count;
}

// The two names must differ, because the search resumes at the start of the line just written.
// From hero to knight, the line at 12 grows to 13 bytes and the next match is at 25. The result is
// true only when a line changed, but the output is written either way.
bool renameThings(std::string_view text, std::string_view oldBase, std::string_view newBase, std::string* out) {
  const std::string from = "thing=" + std::string(oldBase) + "\n";
  std::string changed(text);
  bool any = false;
  for (size_t at = 0; (at = changed.find(from, at)) != std::string::npos; any = true) {
    changed.replace(at, from.size(), "thing=" + std::string(newBase) + "\n");
  }
  *out = changed;
  return any;
}

TEST_F(FilesPanel, RenamingAPictureDrawnByThingsAsksAndFoldsTheirRenameIn) {
  ProjectServices services = projectServices();
  services.thingsDrawnWith = countThings;
  services.renameThings = renameThings;
  setProjectServices(services);
  setText(session, "hero.png", "png");
  setText(session, "level.tilemap", "image=tiles\nthing=hero\nthing=hero\n");
  choose("hero.png", FilesView::kItemRename);
  view.fieldEnd(view.fieldSerial, "knight", kFieldReturn);
  EXPECT_EQ(menuTitles(view), (Titles{"Rename its 2 things too?", "Rename Things", "Keep Their Names"}));
  // The question is itself the first row of the menu, disabled so that it cannot be chosen.
  EXPECT_EQ(view.menuRows.data[0].flags & TVU_MENU_ENABLED, 0u);
  view.menuSelect(view.menuSerial, FilesView::kItemRenameThings);
  EXPECT_EQ(textOf(session.file("level.tilemap")), "image=tiles\nthing=knight\nthing=knight\n");

  ASSERT_TRUE(view.undo(false));
  EXPECT_NE(session.file("hero.png"), nullptr);
  EXPECT_EQ(textOf(session.file("level.tilemap")), "image=tiles\nthing=hero\nthing=hero\n");
  // The picture and its things came back with one undo. Nothing being left to undo shows that the
  // two renames were one step.
  EXPECT_FALSE(view.canUndo(false));
  services.thingsDrawnWith = nullptr;
  services.renameThings = nullptr;
  setProjectServices(services);
}

TEST_F(FilesPanel, DeleteAsksFirstOnTouchAndAtOnceOnTheDesktop) {
  setText(session, "hero.png", "png");
  view.setTouch(true);
  choose("hero.png", FilesView::kItemDelete);
  // On touch the first choice deletes nothing; it replaces the row's menu with one that asks, and
  // only the item chosen there removes the file.
  EXPECT_NE(session.file("hero.png"), nullptr);
  EXPECT_EQ(menuTitles(view), (Titles{"Delete \u201Chero.png\u201D?", "Delete"}));
  view.menuSelect(view.menuSerial, FilesView::kItemDeleteNow);
  EXPECT_EQ(session.file("hero.png"), nullptr);

  ASSERT_TRUE(view.undo(false));
  view.setTouch(false);
  choose("hero.png", FilesView::kItemDelete);
  EXPECT_EQ(session.file("hero.png"), nullptr);
}

TEST_F(FilesPanel, UndoAnswersTheEditorThroughTheProjectFiles) {
  const char* reason = nullptr;
  EXPECT_EQ(view.commandState("edit.undo", &reason), 0u);
  EXPECT_STREQ(reason, "Nothing to undo");
  EXPECT_EQ(view.commandState("edit.copy", &reason), 0xFFFFFFFFu);

  // The C edit calls below reach the files panel through the panelEdit entry that this registers
  // with the pane services.
  registerAssetPanels();
  TVUViewHandle handle{&view, 0};
  // The state has one bit for undo and one for redo: 0 here, 1 once the copy is made, and 2 after
  // it is undone. Files stored with setText go straight to the session and add no step.
  EXPECT_EQ(tvu_view_edit_state(&handle), 0u);
  setText(session, "hero.png", "png");
  choose("hero.png", FilesView::kItemDuplicate);
  EXPECT_NE(session.file("hero 2.png"), nullptr);
  EXPECT_EQ(view.selection, "hero 2.png");
  EXPECT_EQ(tvu_view_edit_state(&handle), 1u);
  EXPECT_EQ(view.commandState("edit.undo", &reason), 1u);
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(session.file("hero 2.png"), nullptr);
  EXPECT_EQ(tvu_view_edit_state(&handle), 2u);
  EXPECT_EQ(tvu_view_edit(&handle, TVU_EDIT_SELECT_ALL), 0);
}

// A project linked to the library's "forest" pack, whose files lie in the
// folder of that name, beside a folder of the person's own.
class FilesPanelPack : public FilesPanel {
 protected:
  void SetUp() override {
    // The base set-up empties the library, so it has to run before the forest manifest is added.
    FilesPanel::SetUp();
    // The page that project settings open on next is static, so it is cleared on both sides of a
    // test to keep one test's request out of another.
    settings::ProjectSettingsView::openNextOn("");
    addManifest(forest);
    setText(session, "settings.tavloproj", R"({"packs": [{"id": "forest"}]})");
    setText(session, "forest/notes.txt", "birch\n");
    setText(session, "loose/notes.txt", "mine\n");
  }
  void TearDown() override {
    settings::ProjectSettingsView::openNextOn("");
    FilesPanel::TearDown();
  }

  // Whether the open menu offers item `id` enabled; false when it is not offered.
  bool enabled(uint32_t id) const {
    // Reads the menu that is open now, so a menu has to be opened for the right file first.
    for (uint32_t i = 0; i < view.menuRows.count; ++i) {
      if (view.menuRows.data[i].id == id) return (view.menuRows.data[i].flags & TVU_MENU_ENABLED) != 0;
    }
    return false;
  }
  // The open request that choosing `item` on `name` made, as "kind text", or "none".
  std::string requestAfter(const std::string& name, uint32_t item) {
    const uint32_t before = view.openSerial;
    choose(name, item);
    // openKind and openName keep their last values when nothing is asked, so only a changed serial
    // tells a new request from an old one.
    if (view.openSerial == before) return "none";
    return std::to_string(view.openKind) + " " + (view.openName.data ? view.openName.data : "");
  }
  // Reading the page does not clear it, so a test can check it twice to show that a refused item
  // left it alone.
  static std::string nextOn() { return settings::ProjectSettingsView::nextOn(); }

  const std::string forest = R"({"id": "forest", "title": "Forest"})";
};

TEST_F(FilesPanelPack, AFolderFileOffersItsPackItemsOnlyWhenItHasAPack) {
  EXPECT_EQ(listed(), "[scripts] [assets] [pack:forest] forest/notes.txt [pack:loose] loose/notes.txt ");
  struct Case {
    const char* file;
    bool libraryKnowsForest;
    bool editCopy;
    bool showInPack;
  };
  const Case cases[] = {
      {"forest/notes.txt", true, true, true},
      {"forest/notes.txt", false, true, false},  // still linked, but gone from the library
      {"loose/notes.txt", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.libraryKnowsForest ? " (known)" : " (unknown)"));
    // Each case starts from an empty library, so the second one really lacks forest although the
    // project's link to it stays.
    tvu_packs_clear();
    if (c.libraryKnowsForest) addManifest(forest);
    // All five items are listed in every case and only their enabling differs. Edit a Copy depends
    // on the project's link, Show in Pack on the library knowing the pack as well.
    EXPECT_EQ(menuOf(c.file), (Titles{"Open", "Copy Name", "Edit a Copy\u2026", "Show in Pack", "Show Credits"}));
    EXPECT_TRUE(enabled(FilesView::kItemOpen));
    EXPECT_TRUE(enabled(FilesView::kItemCopyName));
    EXPECT_TRUE(enabled(FilesView::kItemShowCredits));
    EXPECT_EQ(enabled(FilesView::kItemEditCopy), c.editCopy);
    EXPECT_EQ(enabled(FilesView::kItemShowInPack), c.showInPack);
  }
}

TEST_F(FilesPanelPack, CopyNameAsksTheHostToCopyTheNameWithoutItsExtension) {
  setText(session, "forest/hero.font.json", "{}");
  setText(session, "forest/LICENSE", "CC0");
  // The folder stays in the copied name. A compound ending such as .font.json goes as a whole, and
  // a name without a dot is left as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"forest/notes.txt", "7 forest/notes"},
      {"forest/hero.font.json", "7 forest/hero"},
      {"forest/LICENSE", "7 forest/LICENSE"},
  };
  for (const auto& [file, request] : cases) EXPECT_EQ(requestAfter(file, FilesView::kItemCopyName), request) << file;
  EXPECT_EQ(nextOn(), "");
}

TEST_F(FilesPanelPack, ShowInPackAndShowCreditsOpenProjectSettingsOnTheirPage) {
  EXPECT_EQ(requestAfter("forest/notes.txt", FilesView::kItemShowInPack), "14 file.asset-packs");
  // The command only opens the window; the page travels separately through nextOn, so both halves
  // are checked.
  EXPECT_EQ(nextOn(), "pack:forest");
  EXPECT_EQ(requestAfter("loose/notes.txt", FilesView::kItemShowCredits), "14 file.project-settings");
  EXPECT_EQ(nextOn(), "credits");

  // A folder that is no pack has no pack page: nothing is asked and the page stays.
  EXPECT_EQ(requestAfter("loose/notes.txt", FilesView::kItemShowInPack), "none");
  // Still the page of the request before, which shows that the disabled item did not touch it.
  EXPECT_EQ(nextOn(), "credits");
}

TEST_F(FilesPanelPack, ACreditedFileOffersItsPackAndCreditsBeforeDelete) {
  setText(session, "settings.tavloproj", R"({"packs": [{"id": "forest"}], "assets": [
      {"id": "H", "name": "hero.png"}, {"id": "M", "name": "map.png"}, {"id": "G", "name": "gone.png"},
      {"id": "C", "name": ".credits.json"}]})");
  // Credits are keyed by the asset ids in the settings, so H, M and G must be the same in both
  // files for the menus to find them.
  setText(session, ".credits.json", R"({"files": {
      "H": {"name": "hero.png", "from": {"kind": "pack", "id": "forest"}},
      "M": {"name": "map.png", "contains": [{"from": {"kind": "pack", "id": "forest"}}]},
      "G": {"name": "gone.png", "from": {"kind": "pack", "id": "gone", "title": "Gone"}}}})");
  for (const char* name : {"hero.png", "map.png", "gone.png"}) setText(session, name, "png");
  const Titles start = {"Replace With\u2026", "-", "Open", "Rename\u2026", "Duplicate", "-"};
  const auto menu = [&](const Titles& middle) {
    Titles all = start;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), {"-", "Delete"});
    return all;
  };

  EXPECT_EQ(menuOf("hero.png"), menu({"Show in Pack", "Show Credits"}));
  EXPECT_TRUE(enabled(FilesView::kItemShowInPack));
  EXPECT_EQ(menuOf("gone.png"), menu({"Show in Pack", "Show Credits"}));
  // The credit names a pack the library does not have: the item is still listed, but there is no
  // page to show. The credits stay available.
  EXPECT_FALSE(enabled(FilesView::kItemShowInPack));
  EXPECT_TRUE(enabled(FilesView::kItemShowCredits));
  // Parts pasted from a pack are credited without one pack to show.
  EXPECT_EQ(menuOf("map.png"), menu({"Show Credits"}));

  EXPECT_EQ(requestAfter("hero.png", FilesView::kItemShowInPack), "14 file.asset-packs");
  EXPECT_EQ(nextOn(), "pack:forest");
  EXPECT_EQ(requestAfter("map.png", FilesView::kItemShowCredits), "14 file.project-settings");
  EXPECT_EQ(nextOn(), "credits");
}

TEST_F(FilesPanelPack, EditACopyAddsThePackFileUnderAFreeNameAsOneStep) {
  // The copy lands at the top level under the bare file name, and that copy is what opens, while
  // the pack's own file keeps its bytes.
  EXPECT_EQ(requestAfter("forest/notes.txt", FilesView::kItemEditCopy), "4 notes.txt");
  EXPECT_EQ(textOf(session.file("notes.txt")), "birch\n");
  EXPECT_EQ(textOf(session.file("forest/notes.txt")), "birch\n");
  EXPECT_EQ(view.selection, "notes.txt");
  EXPECT_STREQ(project.selectedAsset, "notes.txt");
  EXPECT_NE(listed().find("[assets] notes.txt "), std::string::npos);

  // The name is taken now: the next copy is numbered.
  EXPECT_EQ(requestAfter("forest/notes.txt", FilesView::kItemEditCopy), "4 notes 2.txt");
  EXPECT_EQ(textOf(session.file("notes 2.txt")), "birch\n");
  EXPECT_EQ(textOf(session.file("notes.txt")), "birch\n");

  // Each copy undoes as one step of its own.
  ASSERT_TRUE(view.undo(false));
  EXPECT_EQ(session.file("notes 2.txt"), nullptr);
  EXPECT_NE(session.file("notes.txt"), nullptr);
  ASSERT_TRUE(view.undo(false));
  EXPECT_EQ(session.file("notes.txt"), nullptr);
  EXPECT_NE(session.file("forest/notes.txt"), nullptr);
  EXPECT_FALSE(view.canUndo(false));

  // A file of the person's own folder gets no copy and nothing opens.
  const size_t files = session.fileNames().size();
  EXPECT_EQ(requestAfter("loose/notes.txt", FilesView::kItemEditCopy), "none");
  // The number of files and the undo history are both unchanged, so the disabled item did nothing
  // even when selected by its id.
  EXPECT_EQ(session.fileNames().size(), files);
  EXPECT_FALSE(view.canUndo(false));
}

TEST_F(FilesPanelPack, EditACopyOfAPackPictureOpensItOnTheSpriteEditorsCopySheet) {
  const std::vector<uint32_t> words(16 * 16, 0xFF0000FFu);
  const std::vector<uint8_t> png = pixel::encodePng(words.data(), 16, 16);
  // Stored with a pointer and a size, because PNG data is binary and may hold zero bytes.
  session.setFile("forest/trees.png", png.data(), png.size());
  const size_t files = session.fileNames().size();
  // For a picture the pack's own file is what opens and gets selected, unlike the text file, where
  // the new copy does.
  EXPECT_EQ(requestAfter("forest/trees.png", FilesView::kItemEditCopy), "4 forest/trees.png");
  EXPECT_EQ(view.selection, "forest/trees.png");
  EXPECT_EQ(session.fileNames().size(), files);  // the sheet makes the copy once the person chooses

  std::unique_ptr<pixel::SpriteView> sprite(
      static_cast<pixel::SpriteView*>(pixel::makePixelView(pixel::kSpriteViewKind)));
  // The sprite editor is set up by hand as a host would do it: session and file name first, then
  // the picture's bytes, then a build. The request to copy was made earlier through the files
  // panel, and the sheet has to open in this separate view.
  sprite->init(pixel::kSpriteViewKind, nullptr);
  sprite->setSize(900, 700);
  sprite->attachGame(&session);
  sprite->setFile("forest/trees.png");
  ASSERT_TRUE(sprite->setImage(png.data(), png.size(), nullptr, 0));
  sprite->build(1);
  EXPECT_TRUE(sprite->copySheet.open);
}

}  // namespace
}  // namespace tvu
