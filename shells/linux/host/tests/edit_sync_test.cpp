// Edits in open editors reach the game's files once, as whole files with
// their side files, and what was stored is not loaded back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor/pixel/sprite_view.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

using tavlo_host_test::PaneSpec;

class EditSync : public tavlo_host_test::ProjectSession {
 protected:
  void paste(std::size_t pane, const std::string& text) {
    tvu_view_paste(view(pane), text.c_str(), static_cast<std::uint32_t>(text.size()));
  }
};

TEST_F(EditSync, TypingStoresTheFileOnceAndMirrorsItIntoTheOtherPane) {
  open();
  show({{"code", "main"}, {"code", "main"}});
  const std::uint32_t before = stores();
  paste(0, "# typed\n");
  const std::string typed = text(0);
  ASSERT_NE(typed, text(1));
  session->typed = true;
  session->syncEdits();
  EXPECT_FALSE(session->typed);
  EXPECT_EQ(stores(), before + 1);
  EXPECT_EQ(file("main.py"), typed);
  EXPECT_EQ(text(1), typed);
  EXPECT_TRUE(session->edited());

  // What was stored compares equal: nothing is loaded back, nothing stored again.
  paste(1, "# only in the view\n");
  const std::string unsynced = text(1);
  session->reconcile(false);
  EXPECT_EQ(text(0), typed);
  EXPECT_EQ(text(1), unsynced);
  session->syncEdits();
  EXPECT_EQ(stores(), before + 1);
}

TEST_F(EditSync, TwoPanesOnOneFileUndoTheFilesEditsFromEither) {
  add("notes.py", "x = 1\n");
  open();
  show({{"code", "notes"}, {"code", "notes"}});
  const std::string original = "x = 1\n";
  const auto undoable = [this](std::size_t pane) { return (tvu_view_edit_state(view(pane)) & 1) != 0; };
  const auto redoable = [this](std::size_t pane) { return (tvu_view_edit_state(view(pane)) & 2) != 0; };
  paste(0, "# first\n");
  session->syncAllEdits();
  paste(1, "# second\n");
  session->syncAllEdits();
  ASSERT_EQ(text(0), "# second\n# first\n" + original);
  ASSERT_EQ(text(1), text(0));

  // Each step in one pane takes back the file's newest edit, whoever made it; the other pane follows.
  const struct {
    std::size_t pane;
    std::uint32_t action;
    std::string after;
  } steps[] = {
      {0, TVU_EDIT_UNDO, "# first\n" + original},
      {1, TVU_EDIT_UNDO, original},
      {0, TVU_EDIT_REDO, "# first\n" + original},
      {1, TVU_EDIT_REDO, "# second\n# first\n" + original},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.after);
    for (std::size_t pane : {0u, 1u}) {
      EXPECT_TRUE(step.action == TVU_EDIT_UNDO ? undoable(pane) : redoable(pane)) << "the menu item in pane " << pane;
    }
    EXPECT_TRUE(tvu_view_edit(view(step.pane), step.action));
    session->syncAllEdits();
    EXPECT_EQ(text(step.pane), step.after);
    EXPECT_EQ(text(1 - step.pane), step.after);
    EXPECT_EQ(file("notes.py"), step.after);
  }
  for (std::size_t pane : {0u, 1u}) EXPECT_FALSE(redoable(pane));
}

TEST_F(EditSync, AnEditKeepsTheFilesLineBreaks) {
  add("crlf.py", "a = 1\r\nb = 2\r\n");
  add("lf.py", "a = 1\nb = 2\n");
  open();
  show({{"code", "crlf"}, {"code", "lf"}});
  paste(0, "# c\n");
  paste(1, "# c\n");
  session->syncAllEdits();
  EXPECT_EQ(file("crlf.py"), "# c\r\na = 1\r\nb = 2\r\n");
  EXPECT_EQ(file("lf.py"), "# c\na = 1\nb = 2\n");
  // What was stored is what the pane was loaded from: nothing comes back, nothing is stored again.
  const std::uint32_t before = stores();
  session->reconcile(true);
  session->syncAllEdits();
  EXPECT_EQ(stores(), before);
  EXPECT_EQ(text(0), "# c\na = 1\nb = 2\n");
}

// Scripts with bytes that are not UTF-8 (shown as U+FFFD) or with lines
// ending in both CR LF and LF: every byte nobody changed is stored as it was,
// however many edits the file takes while open and wherever on a line they fall.
TEST_F(EditSync, BytesNobodyChangedKeepTheirValue) {
  std::string longScript;
  for (int line = 0; line < 2100; ++line) longScript += "# caf\xE9 " + std::to_string(line) + "\n";
  add("long.py", longScript);
  add("short.py", "x = 1\n# caf\xE9\n");
  add("mixed.py", "a = 1\r\nb = 2\nc = 3\r\nd = 4\n");
  add("pair.py", "s = '\xE4\xF6'\n");
  open();
  show({{"code", "long"}, {"code", "short"}, {"code", "mixed"}, {"code", "pair"}});
  const auto typeAt = [this](std::size_t pane, std::int64_t line, std::int64_t column, const std::string& typed) {
    tvu_view_go_to(view(pane), line, column);
    tvu_view_insert_text(view(pane), typed.c_str(), static_cast<std::uint32_t>(typed.size()));
    session->syncAllEdits();
  };
  const auto replaced = [this](const std::string& name) {
    const std::string bytes = file(name);
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string::npos; at = bytes.find("\xEF\xBF\xBD", at + 1)) ++count;
    return count;
  };

  // End, type; Home, type: on the line of the byte, after it and then before it.
  typeAt(1, 1, 1000, " au lait");
  typeAt(1, 1, 0, "un ");
  EXPECT_EQ(file("short.py"), "x = 1\nun # caf\xE9 au lait\n");

  // The long script, edited on its first line and then on its last.
  typeAt(0, 0, 0, "x");
  typeAt(0, 2099, 1000, "!");
  EXPECT_EQ(replaced("long.py"), 0u);
  EXPECT_TRUE(file("long.py") == "x" + longScript.substr(0, longScript.size() - 1) + "!\n");

  // One line edited in a file of both breaks: the others keep theirs.
  typeAt(2, 1, 1000, "0");
  EXPECT_EQ(file("mixed.py"), "a = 1\r\nb = 20\nc = 3\r\nd = 4\n");

  // The first of two Latin-1 letters side by side deleted: the second stays.
  tvu_view_set_selection(view(3), 5, 1);
  ASSERT_TRUE(tvu_view_edit(view(3), 2));
  session->syncAllEdits();
  EXPECT_EQ(file("pair.py"), "s = '\xF6'\n");
}

// Two code panes on the main script, one of them moved on to another file
// while the other (showing the main script without a tab) goes on typing:
// a Replace All from the Find pane works on the text that pane shows, and its
// undo and redo, from the pane or the Find pane, reach every pane on the file.
TEST_F(EditSync, ReplaceAllFromTheFindPaneWorksOnTheTextThePanesShow) {
  add("other.py", "y = 1\n");
  open();
  show({{"code", "main"}, {"code", ""}, {"find", ""}}, 1);
  const std::string original = text(1);
  paste(1, "hp = 1\n");
  session->syncAllEdits();
  show({{"code", "other"}, {"code", ""}, {"find", ""}}, 1);
  paste(1, "hp = 2\n");
  session->syncAllEdits();
  // What the script holds above the demo game's own text.
  const auto top = [&original](const std::string& text) {
    return text.ends_with(original) ? text.substr(0, text.size() - original.size()) : "<changed below>";
  };
  const std::string typed = "hp = 1\nhp = 2\n";
  const std::string replaced = "health = 1\nhealth = 2\n";
  ASSERT_EQ(top(file("main.py")), typed);
  const auto edit = [this](std::size_t pane, std::uint32_t action) {
    const int done = tvu_view_edit(view(pane), action);
    session->drain();
    session->syncAllEdits();
    return done;
  };
  const auto redoable = [this](std::size_t pane) { return (tvu_view_edit_state(view(pane)) & 2) != 0; };

  tvu_find_set(view(2), "hp", "health", 0);
  EXPECT_EQ(tvu_find_result_count(view(2)), 2u);
  EXPECT_EQ(tvu_find_replace_all(view(2)), 1u);
  session->drain();
  EXPECT_EQ(top(file("main.py")), replaced);
  EXPECT_EQ(top(text(1)), replaced);
  EXPECT_EQ(edit(1, TVU_EDIT_UNDO), 1);
  EXPECT_EQ(top(file("main.py")), typed);
  EXPECT_EQ(edit(1, TVU_EDIT_REDO), 1);
  EXPECT_EQ(top(file("main.py")), replaced);

  // The first pane back on the main script; the Find pane's undo and redo.
  show({{"code", "main"}, {"code", ""}, {"find", ""}}, 2);
  EXPECT_EQ(top(text(0)), replaced);
  EXPECT_EQ(edit(2, TVU_EDIT_UNDO), 1);
  for (const std::size_t pane : {0u, 1u}) {
    EXPECT_EQ(top(text(pane)), typed) << pane;
    EXPECT_TRUE(redoable(pane)) << pane;
  }
  EXPECT_EQ(top(file("main.py")), typed);
  EXPECT_TRUE(redoable(2));
  EXPECT_EQ(edit(2, TVU_EDIT_REDO), 1);
  EXPECT_EQ(top(file("main.py")), replaced);
  EXPECT_EQ(top(text(0)), replaced);
  EXPECT_EQ(top(text(1)), replaced);
}

// A code view parked when its pane moved on, while another pane goes on
// editing the file: when the window lets it go (after 24 more), its older
// text never goes back into the file.
TEST_F(EditSync, AParkedCodeViewLetGoPutsNoOlderTextBack) {
  for (int i = 0; i < 26; ++i) add("s" + std::to_string(i) + ".py", "x = 1\n");
  open();
  show({{"code", "main"}, {"code", ""}}, 1);
  show({{"code", "s0"}, {"code", ""}}, 1);
  paste(1, "# kept\n");
  session->syncAllEdits();
  for (int i = 1; i < 26; ++i) show({{"code", "s" + std::to_string(i)}, {"code", ""}}, 1);
  session->drain();
  EXPECT_EQ(file("main.py").substr(0, 7), "# kept\n");
  EXPECT_EQ(text(1).substr(0, 7), "# kept\n");
}

TEST_F(EditSync, OnlyTheFocusedCodePaneSyncsPerFrame) {
  open();
  show({{"code", "main"}, {"sprite", "ball.png"}}, 1);
  paste(0, "# not focused\n");
  session->typed = true;
  const std::uint32_t before = stores();
  session->syncEdits();
  // Typing into the sprite pane cleared the flag and synced no code pane.
  EXPECT_FALSE(session->typed);
  EXPECT_EQ(stores(), before);
  EXPECT_NE(file("main.py"), text(0));
}

TEST_F(EditSync, AnEditWithoutTypingReachesTheArchive) {
  open();
  show({{"code", "main"}, {"sprite", "ball.png"}}, 1);
  paste(0, "# pasted by a pointer\n");
  const std::string pasted = text(0);
  const auto archive = session->archive();
  ASSERT_TRUE(archive);
  EXPECT_EQ(file("main.py"), pasted);
  const auto reopened = tavlo_host::HostGame::fromProject(*archive);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(str(reopened->file("main.py").value_or(std::vector<std::uint8_t>{})), pasted);

  // The full form stores every code pane whose text left its record, once.
  paste(0, "# again\n");
  const std::uint32_t before = stores();
  session->syncAllEdits();
  session->syncAllEdits();
  EXPECT_EQ(stores(), before + 1);
  EXPECT_EQ(file("main.py"), text(0));
}

TEST_F(EditSync, APictureWaitsForItsGestureAndStoresItsMetadataBeside) {
  // An upper-case ending still names the metadata without it.
  std::string ball;
  for (const auto& [name, bytes] : files) {
    if (name == "ball.png") ball = bytes;
  }
  add("Hero.PNG", ball);
  open();
  show({{"sprite", "Hero.PNG"}});
  auto& sprite = object<tvu::pixel::SpriteView>(0);
  const std::uint32_t before = stores();
  ASSERT_TRUE(tvu_view_sprite_resize(view(0), 12, 12, 1, 0));
  sprite.stroke.active = true;
  session->syncEdits();
  EXPECT_EQ(stores(), before);
  sprite.stroke.active = false;
  session->syncEdits();
  session->syncEdits();
  EXPECT_EQ(stores(), before + 2);
  EXPECT_NE(file("Hero.meta.json"), "<none>");
  const std::uint32_t length = tvu_view_image_png(view(0), nullptr, 0);
  std::string png(length, '\0');
  tvu_view_image_png(view(0), reinterpret_cast<std::uint8_t*>(png.data()), length);
  EXPECT_EQ(file("Hero.PNG"), png);
  EXPECT_EQ(str(session->loaded.at(view(0)).source), png + file("Hero.meta.json"));
}

TEST_F(EditSync, AFontStoresItsAtlasAndSourceFont) {
  std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(face)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  open();
  show({{"font", "_default.font.json"}});
  const std::uint32_t before = stores();
  ASSERT_TRUE(tvu_view_font_import(view(0), "Title.otf", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size()));
  session->syncEdits();
  EXPECT_EQ(stores(), before + 3);
  EXPECT_EQ(file("_default.otf"), bytes);
  EXPECT_NE(file("_default.font.png"), "<none>");
  EXPECT_EQ(session->fontExtension("_default.font.json"), "otf");
  // The record is what was stored, so a reconcile loads nothing.
  const std::uint32_t generation = tvu_view_document_generation(view(0));
  session->reconcile(false);
  EXPECT_EQ(tvu_view_document_generation(view(0)), generation);
}

TEST_F(EditSync, ABankIsStoredOnceHoweverOftenItMoved) {
  open();
  show({{"sound-bank", ""}});
  TVUSoundBank* bank = session->openBank("sounds.soundbank");
  const std::string ping = file("ping.wav");
  const auto* data = reinterpret_cast<const std::uint8_t*>(ping.data());
  ASSERT_TRUE(tvu_sound_bank_import(bank, "ping.wav", data, static_cast<std::uint32_t>(ping.size())));
  ASSERT_TRUE(tvu_sound_bank_import(bank, "pong.wav", data, static_cast<std::uint32_t>(ping.size())));
  const std::uint32_t before = stores();
  session->syncEdits();
  session->syncEdits();
  EXPECT_EQ(stores(), before + 1);
  EXPECT_EQ(tvu_sound_bank_count(bank), 2u);
  EXPECT_NE(file("sounds.soundbank"), "<none>");
}

TEST_F(EditSync, PassesWithoutChangeStoreNothing) {
  open();
  show({{"code", "main"}, {"sprite", "ball.png"}, {"tilemap", "arena.tilemap"}, {"font", "_default.font.json"}});
  for (std::size_t pane = 0; pane < 4; ++pane) ASSERT_TRUE(session->loaded.contains(view(pane))) << pane;
  bool told = false;
  session->onEdited = [&told](bool) { told = true; };
  const std::uint32_t before = stores();
  session->syncEdits();
  session->typed = true;
  session->syncEdits();
  EXPECT_EQ(stores(), before);
  EXPECT_FALSE(session->edited());
  EXPECT_FALSE(told);
}

TEST_F(EditSync, GuideProgressGoesToTheDefaultsWhenThereAreAny) {
  for (const bool withDefaults : {true, false}) {
    SCOPED_TRACE(withDefaults ? "with defaults" : "without defaults");
    open(withDefaults);
    store->remove(session->guideKey());
    show({{"code", "main"}, {"guide", ""}});
    ASSERT_TRUE(session->guides.contains(view(1)));
    // Moving on in the guide is a changed progress text.
    session->guides[view(1)] = "{\"stale\":true}";
    const std::uint32_t before = stores();
    session->syncEdits();
    const std::string progress = session->guides.at(view(1));
    EXPECT_NE(progress, "{\"stale\":true}");
    EXPECT_EQ(stores(), before);
    EXPECT_EQ(store->text(session->guideKey()).has_value(), withDefaults);
    if (withDefaults) {
      EXPECT_EQ(*store->text(session->guideKey()), progress);
    }
  }
}

}  // namespace
