// The command table: the key grammar, chords of key events, the command a chord
// invokes, display texts, feature flags, and checks over every row.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/window/command_table.h"

namespace tvu {
namespace {

// Runs the key parser, the chord lookup and the display texts on literal inputs, then walks the
// rows of the table for each platform. The helpers parse() and display() copy the library's arrays
// into standard containers and free the arrays, so expectations compare plain values. command()
// turns a name into its row index, which keeps most expectations free of row numbers. The tests
// share no fixture, but the current locale outlives a test, so the one that changes it sets it
// back.
struct Parsed {
  bool ok;
  std::vector<KeyChord> chords;
  std::string error;
};

// Returns the chords even when parsing fails, because those found before the bad alternative stay
// in the array. The chords are copied out before destroy() frees their memory.
Parsed parse(const char* text, uint32_t platform) {
  Array<KeyChord> chords;
  chords.init(nullptr);
  const char* error = "";
  // Members of a braced list are initialized from left to right, so `error` is read after the
  // parse call has had its chance to set it. Its starting value "" keeps the string from being
  // built from null when nothing is reported.
  Parsed out{commandParseKeys(text, platform, chords, &error), {}, error};
  out.chords.assign(chords.data, chords.data + chords.count);
  chords.destroy();
  return out;
}

std::string display(const char* keys, uint32_t platform, bool firstOnly = false) {
  Array<char> out;
  out.init(nullptr);
  commandKeysText(keys, platform, firstOnly, out);
  // Built from pointer and count, so the array needs no closing NUL.
  std::string text(out.data, out.count);
  out.destroy();
  return text;
}

// Gives -1 for an unknown name. Tests that cast the result to uint32_t need a name that exists: -1
// would become 4294967295, and commandAt answers an index past the end with row 0.
int command(const char* name) { return commandFind(name); }

TEST(CommandKeys, GrammarOfKeyTexts) {
  struct Case {
    const char* text;
    uint32_t platform;
    std::vector<KeyChord> chords;
    const char* error;  // null: parses
  };
  // The second number of a chord is its modifier bits: shift 1, Mac ctrl 2, opt or alt 4, and 8
  // for cmd, for ctrl on Windows and for mod on the web. So "ctrl+alt+shift+Escape" on Windows is
  // 8 + 4 + 1 = 13, while all four Mac modifiers make 15. Function keys count up from 272, which
  // puts F12 at 283. A run expands to one chord per digit. In "cmd++" the last plus is the key,
  // whereas "cmd+" leaves the key empty and fails.
  const Case cases[] = {
      {"cmd+R, cmd+Return", kPlatformMac, {keyChord(82, 8), keyChord(264, 8)}, nullptr},
      {"cmd+R, cmd+Return", kPlatformWindows, {}, "an unknown modifier"},
      {"cmd+h", kPlatformMac, {}, "an unknown key"},
      {"cmd+H", kPlatformMac, {keyChord(72, 8)}, nullptr},
      {"cmd++", kPlatformMac, {keyChord('+', 8)}, nullptr},
      {"cmd+", kPlatformMac, {}, "an unknown key"},
      {"cmd+cmd+S", kPlatformMac, {}, "a modifier twice"},
      {"cmd+1..4", kPlatformMac, {keyChord(49, 8), keyChord(50, 8), keyChord(51, 8), keyChord(52, 8)}, nullptr},
      {"cmd+4..1", kPlatformMac, {}, "a bad run"},
      {"cmd+a..c", kPlatformMac, {}, "a bad run"},
      {"F12", kPlatformMac, {keyChord(283, 0)}, nullptr},
      {"F01", kPlatformMac, {keyChord(272, 0)}, nullptr},
      {"F13", kPlatformMac, {}, "an unknown key"},
      {"F0", kPlatformMac, {}, "an unknown key"},
      {"Fx", kPlatformMac, {}, "an unknown key"},
      {", cmd+S", kPlatformMac, {}, "an empty alternative"},
      {"cmd+S, , cmd+T", kPlatformMac, {keyChord('S', 8)}, "an empty alternative"},
      {"cmd+S, ", kPlatformMac, {keyChord('S', 8)}, nullptr},
      {"Cmd+S", kPlatformMac, {}, "an unknown modifier"},
      {"ctrl+opt+shift+cmd+Delete", kPlatformIpad, {keyChord(262, 15)}, nullptr},
      {"ctrl+alt+shift+Escape", kPlatformWindows, {keyChord(263, 13)}, nullptr},
      {"mod+alt+Return", kPlatformWeb, {keyChord(264, 12)}, nullptr},
      {"ctrl+Tab", kPlatformWeb, {}, "an unknown modifier"},
      {"opt+Space", kPlatformMac, {keyChord(266, 4)}, nullptr},
      {"\\", kPlatformMac, {keyChord('\\', 0)}, nullptr},
      {"cmd+é", kPlatformMac, {}, "an unknown key"},
      {"", kPlatformMac, {}, nullptr},
      {nullptr, kPlatformMac, {}, nullptr},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.text, c.platform);
    const char* shown = c.text ? c.text : "null";
    EXPECT_EQ(p.ok, c.error == nullptr) << shown;
    // Compared for failing texts too: "cmd+S, , cmd+T" is refused at its empty second alternative
    // but still yields the chord for cmd+S.
    EXPECT_EQ(p.chords, c.chords) << shown;
    // A null expectation cannot be compared with a std::string, so the error text is checked only
    // where one is expected.
    if (c.error) {
      EXPECT_EQ(p.error, c.error) << shown;
    }
  }
}

// One event is altered step by step, so each expectation also depends on the fields set before it.
TEST(CommandKeys, ChordsOfKeyEvents) {
  TVUEvent event{};
  event.kind = TVU_EVENT_KEY_DOWN;
  event.modifiers = TVU_MOD_COMMAND | 0x30;  // bits above the four modifiers are dropped
  event.key = TVU_KEY_CHARACTER;
  event.character = 'r';
  EXPECT_EQ(chordOfEvent(event), keyChord('R', 8));
  // The physical key wins over the character: with 'r' still in `character`, the chord becomes Q.
  // It stays set below, where a named key such as Return wins over both.
  event.physical = 'q';
  EXPECT_EQ(chordOfEvent(event), keyChord('Q', 8));
  event.key = TVU_KEY_RETURN;
  EXPECT_EQ(chordOfEvent(event), keyChord(264, 8));
  event.key = 27;  // the host's F12
  EXPECT_EQ(chordOfEvent(event), keyChord(283, 8));
  event.key = TVU_KEY_NONE;
  // Only the key part is checked here, since the command modifier is still set in the event.
  EXPECT_EQ(chordKey(chordOfEvent(event)), 0u);
  event.kind = TVU_EVENT_KEY_UP;
  // Return is put back so that the zero below comes from the key-up kind and not from a missing
  // key. Here the whole chord is zero, modifiers included.
  event.key = TVU_KEY_RETURN;
  EXPECT_EQ(chordOfEvent(event), 0u);
}

TEST(CommandKeys, ChordsFindTheirCommands) {
  // Both scope bits, so that scope rules out no command in the lookups that are not about scope.
  const uint32_t kAll = kScopeCode | kScopeOther;
  // Modifiers must match exactly: the same Z is redo with shift and undo without it.
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord('Z', TVU_MOD_SHIFT | TVU_MOD_COMMAND)), command("edit.redo"));
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord('Z', TVU_MOD_COMMAND)), command("edit.undo"));
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord(264, TVU_MOD_COMMAND)), command("run.run"));
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord('3', TVU_MOD_COMMAND)), command("workspace.sound"));
  // The bit named for the Mac's command key also stands for Ctrl on Windows, so this is Ctrl+Y.
  EXPECT_EQ(commandForChord(kPlatformWindows, kAll, keyChord('Y', TVU_MOD_COMMAND)), command("edit.redo"));
  EXPECT_EQ(commandForChord(kPlatformWindows, kAll, keyChord(282, 0)), command("view.full-screen"));
  // The desktop's quit key, which the Linux shell reads from the Windows record.
  EXPECT_EQ(commandForChord(kPlatformWindows, kAll, keyChord('Q', TVU_MOD_COMMAND)), command("app.quit"));
  EXPECT_EQ(commandChordText("app.quit", kPlatformWindows), "Ctrl+Q");
  EXPECT_EQ(commandForChord(kPlatformWeb, kAll, keyChord('1', TVU_MOD_OPTION)), command("workspace.code"));
  // Scope: jumping to a definition works only in code; the time steps are flagged off anyway.
  EXPECT_EQ(commandForChord(kPlatformMac, kScopeOther, keyChord('J', TVU_MOD_COMMAND)), -1);
  EXPECT_EQ(commandForChord(kPlatformMac, kScopeCode, keyChord('J', TVU_MOD_COMMAND)), command("edit.jump-to-definition"));
  EXPECT_EQ(commandForChord(kPlatformMac, kScopeCode, keyChord('[', TVU_MOD_OPTION)), -1);
  EXPECT_EQ(commandForChord(kPlatformMac, kScopeOther, keyChord('[', TVU_MOD_OPTION)), -1);
  // Hidden or absent commands take no keys: Publish is flagged off, Hide is Mac-only.
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord('P', TVU_MOD_SHIFT | TVU_MOD_COMMAND)), -1);
  EXPECT_EQ(commandForChord(kPlatformIpad, kAll, keyChord('H', TVU_MOD_COMMAND)), -1);
  // A chord with modifiers but no key finds nothing.
  EXPECT_EQ(commandForChord(kPlatformMac, kAll, keyChord(0, TVU_MOD_COMMAND)), -1);
  // Platform 4 is past the last one, and the lookup answers -1 for it.
  EXPECT_EQ(commandForChord(4, kAll, keyChord('Z', TVU_MOD_COMMAND)), -1);
}

TEST(CommandKeys, DisplayTexts) {
  EXPECT_EQ(display("shift+cmd+Return", kPlatformMac), "⇧⌘↩");
  EXPECT_EQ(display("ctrl+opt+shift+cmd+Delete", kPlatformIpad), "⌃⌥⇧⌘⌫");
  EXPECT_EQ(display("ctrl+shift+Return", kPlatformWindows), "Ctrl+Shift+Enter");
  EXPECT_EQ(display("cmd+R, cmd+Return", kPlatformMac, true), "⌘R");
  EXPECT_EQ(display("cmd+R, cmd+Return", kPlatformMac), "⌘R, ⌘↩");
  // "cmd" is no modifier on Windows, so the text does not parse there and shows as nothing.
  EXPECT_EQ(display("cmd+R", kPlatformWindows), "");
  EXPECT_EQ(display("mod+alt+Tab, Escape, Space, F11", kPlatformWeb), "Ctrl+Alt+Tab, Esc, Space, F11");
  EXPECT_EQ(display("ctrl+Space", kPlatformMac), "⌃Space");
  // A run is shown as its separate chords, not as a range.
  EXPECT_EQ(display("cmd+1..2", kPlatformMac), "⌘1, ⌘2");
  EXPECT_EQ(display("", kPlatformMac), "");
  EXPECT_EQ(display("cmd+R", 4), "");
}

TEST(CommandTable, LookupsTitlesAndFlags) {
  EXPECT_STREQ(commandAt(0).name, "app.about");
  // An index past the end answers row 0, so commandAt always has a row to refer to.
  EXPECT_STREQ(commandAt(commandCount()).name, "app.about");
  // Pins the row's position: adding or removing a row above file.save changes this number.
  EXPECT_EQ(commandFind("file.save"), 12);
  EXPECT_EQ(commandFind("file.Save"), -1);
  EXPECT_EQ(commandFind(nullptr), -1);
  const uint32_t quit = static_cast<uint32_t>(command("app.quit"));
  EXPECT_STREQ(commandTitle(quit), "Quit Tavlo");
  // The label may differ by platform while the title stays the same, so Windows says "Exit" for
  // the command titled "Quit Tavlo".
  EXPECT_STREQ(commandLabel(quit, kPlatformWindows), "Exit");
  EXPECT_STREQ(commandLabel(quit, kPlatformMac), "Quit Tavlo");
  EXPECT_STREQ(commandLabel(quit, 4), "");
  EXPECT_STREQ(commandTitle(commandCount()), "");

  EXPECT_STREQ(shareCommand(), "file.share");
  EXPECT_STREQ(commandFlag("time.next-change"), "debugger_values");
  EXPECT_EQ(commandFlag("file.mechanics"), nullptr);
  EXPECT_EQ(commandFlag(nullptr), nullptr);
  const uint32_t publish = static_cast<uint32_t>(command("file.publish"));
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    EXPECT_FALSE(commandHere(publish, platform));
    EXPECT_EQ(commandAvailability(publish, platform), kAvailableAbsent);
  }
  EXPECT_EQ(commandAvailability(quit, kPlatformIpad), kAvailableAbsent);
  EXPECT_EQ(commandAvailability(quit, 4), 0);
  EXPECT_EQ(commandAvailability(static_cast<uint32_t>(command("app.check-updates")), kPlatformMac),
            kAvailableConditional);

  const uint32_t debug = static_cast<uint32_t>(command("workspace.debug"));
  EXPECT_TRUE(commandPlacedIn(debug, kPlatformMac, "pane bar"));
  EXPECT_TRUE(commandPlacedIn(debug, kPlatformMac, "View › Workspaces"));
  // A placement matches as a whole: a command under "View › Workspaces" does not count as placed
  // in "View".
  EXPECT_FALSE(commandPlacedIn(debug, kPlatformMac, "View"));
  EXPECT_FALSE(commandPlacedIn(debug, kPlatformMac, nullptr));
  EXPECT_FALSE(commandPlacedIn(static_cast<uint32_t>(command("app.install")), kPlatformMac, ""));
  EXPECT_STREQ(platformName(2), "iPad");
  EXPECT_STREQ(platformName(4), "");
}

// This desktop shows a file where its file manager does, and says so in
// every language with the words the home window's cards use.
TEST(CommandTable, TheFileManagerCommandIsNamedAsTheCardsNameIt) {
  const uint32_t show = static_cast<uint32_t>(command("file.show-in-finder"));
  for (uint32_t locale = 0; locale < l10nLocaleCount(); ++locale) {
    l10nSetLocale(locale);
    EXPECT_STREQ(commandLabel(show, kPlatformWindows), l10nLookup(l10nHash("Show in File Manager"), "Show in File Manager"))
        << l10nLocaleCode();
  }
  // Labels follow the current locale, so without this the tests that run later would see the last
  // language of the loop.
  l10nSetLocale(0);
}

TEST(CommandTable, DerivedRecordsFollowTheRuleAndItsExceptions) {
  // Copies the key text into a std::string, so the checks below compare characters and not
  // pointers.
  const auto keys = [](const char* name, uint32_t platform) {
    return std::string(commandAt(static_cast<uint32_t>(command(name))).platforms[platform].keys);
  };
  EXPECT_EQ(keys("app.settings", kPlatformIpad), "cmd+,");
  EXPECT_EQ(keys("edit.undo", kPlatformWeb), "mod+Z");
  EXPECT_EQ(keys("pane.split-below", kPlatformWindows), "ctrl+shift+\\");
  EXPECT_EQ(keys("edit.show-picker", kPlatformWindows), "alt+Return");
  // An exception to the rule: the Mac's chord for redo is shift+cmd+Z, which would carry over as
  // ctrl+shift+Z.
  EXPECT_EQ(keys("edit.redo", kPlatformWindows), "ctrl+Y");
  EXPECT_EQ(keys("app.hide", kPlatformWindows), "");
  const CommandRow& export_ = commandAt(static_cast<uint32_t>(command("file.export-web")));
  EXPECT_EQ(export_.platforms[kPlatformMac].availability, kAvailableNone);
  EXPECT_EQ(export_.platforms[kPlatformWeb].availability, kAvailableNone);
  EXPECT_STREQ(export_.platforms[kPlatformWindows].title, "For the Web…");
  EXPECT_STREQ(export_.platforms[kPlatformWindows].placement, "File › Export");
  for (uint32_t i = 0; i < commandCount(); ++i) EXPECT_NE(commandAt(i).note, nullptr);
}

// Every key text parses for its platform, and no two available commands that
// share a scope bit share a chord, so the order of rows never decides between them.
TEST(CommandTable, EveryKeyTextParsesAndNoChordIsShared) {
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    // Keyed by scope bit as well, so two commands may use the same chord when one works only in
    // code and the other only elsewhere. A command with both bits takes two entries for each
    // chord.
    std::map<std::pair<KeyChord, uint32_t>, std::string> taken;  // (chord, scope bit) → command
    for (uint32_t i = 0; i < commandCount(); ++i) {
      const CommandRow& row = commandAt(i);
      const Parsed p = parse(row.platforms[platform].keys, platform);
      // Checked before the skip below, so the key texts of hidden and absent commands must parse
      // as well.
      EXPECT_TRUE(p.ok) << row.name << " on " << platformName(platform) << ": " << p.error;
      if (!commandHere(i, platform)) continue;
      for (KeyChord chord : p.chords)
        for (uint32_t bit : {kScopeCode, kScopeOther}) {
          if (!(row.scope & bit)) continue;
          // emplace leaves an existing entry alone, so on a clash `at` still names the command
          // that took the chord first. A row that lists one chord twice clashes with itself.
          const auto [at, added] = taken.emplace(std::make_pair(chord, bit), row.name);
          EXPECT_TRUE(added) << row.name << " and " << at->second << " on " << platformName(platform);
        }
    }
    // Keeps the test from passing on a table that yields hardly any chords. Entries are counted
    // per scope bit, so a chord that works in both scopes counts twice.
    EXPECT_GT(taken.size(), 40u);
  }
}

}  // namespace
}  // namespace tvu
