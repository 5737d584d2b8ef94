// The preference values: validation from numbers and text, the change counter,
// reset, the mirrors and the readers built on the values.
#include <cstring>
#include <string>

#include "editor/prefs/tests/prefs_fixture.h"

namespace tvu::prefs {
namespace {

using PrefsValues = PrefsTest;

TEST_F(PrefsValues, TheTableHoldsEveryRowWithItsDefault) {
  // Valid rows are 0 to 22, which makes 23 the first row out of range in the checks of this file.
  ASSERT_EQ(count(), 23u);
  for (uint32_t row = 0; row < count(); ++row) {
    const PrefDef& d = def(row);
    EXPECT_EQ(value(row), d.defaultValue) << d.key;
    EXPECT_EQ(find(d.key), row) << d.key;
    EXPECT_EQ(d.words != nullptr, d.kind == kKindChoice) << d.key;
  }
  EXPECT_EQ(wordCount(kRowNewProjectStarter), 15u);
  // A row past the end still yields a definition, the appearance row's, so def() can be read
  // without a check; value() and on() answer 0 and false instead.
  EXPECT_STREQ(def(99).key, "tavlo.appearance");
  EXPECT_EQ(find("Tavlo.gameVolume"), kNotFound);
  EXPECT_EQ(find(nullptr), kNotFound);
  EXPECT_EQ(value(23), 0);
  EXPECT_FALSE(on(23));
  // choice() gives the stored word of a choice row and an empty string for a number row.
  EXPECT_STREQ(choice(kRowGameVolume), "");
  EXPECT_STREQ(choice(kRowPixelGrid), "400");
}

TEST_F(PrefsValues, SetValidatesEachKind) {
  struct Case {
    uint32_t row;
    int32_t given;
    int32_t stored;
  };
  // Numbers are pulled into their range instead of being refused. Zero is kept apart where it is
  // itself a setting: a history of 8 becomes 16 but 0 stays 0, and a font size of 5 becomes 10
  // while -5 becomes 0.
  const Case cases[] = {
      {kRowCodeFontSize, -5, 0},   {kRowCodeFontSize, 5, 10},      {kRowCodeFontSize, 40, 32},
      {kRowHistoryMemory, 8, 16},  {kRowHistoryMemory, 2000, 1024}, {kRowHistoryMemory, 0, 0},
      {kRowGameVolume, 150, 100},  {kRowGameVolume, -3, 0},          {kRowCloseBrackets, 7, 1},
      {kRowSpriteExportScale, 0, 1}, {kRowNewProjectStarter, 14, 14},
  };
  for (const Case& c : cases) {
    // Starting afresh for each case keeps a value left by the previous case from passing as this
    // one's result.
    restoreStartingState();
    set(c.row, c.given);
    EXPECT_EQ(value(c.row), c.stored) << def(c.row).key << " given " << c.given;
  }
  set(kRowGameVolume, 150);
  // The mirror is a fraction of the stored percentage, so 100 reads as 1.0 and 50 as 0.5.
  EXPECT_EQ(gameVolume(), 1.0f);
  EXPECT_TRUE(set(kRowGameVolume, 50));
  EXPECT_EQ(gameVolume(), 0.5f);
}

TEST_F(PrefsValues, RefusedAndUnchangedValuesLeaveTheCounter) {
  const uint32_t before = generation();
  // An unknown choice is refused, not clamped. Switches are normalised before the comparison, so
  // the 9 below becomes 1, equals the stored value and counts as no change.
  EXPECT_FALSE(set(kRowAppearance, 3));
  EXPECT_FALSE(set(kRowAppearance, -1));
  EXPECT_FALSE(set(23, 1));
  EXPECT_FALSE(set(kRowGameVolume, 100));   // already stored
  EXPECT_FALSE(set(kRowCloseBrackets, 9));  // 1 already stored
  EXPECT_EQ(value(kRowAppearance), 0);
  EXPECT_EQ(generation(), before);
  EXPECT_TRUE(set(kRowAppearance, kAppearanceLight));
  EXPECT_EQ(generation(), before + 1);
  EXPECT_FALSE(dark(true));
}

TEST_F(PrefsValues, SetTextReadsWordsSwitchesAndNumbers) {
  struct Case {
    uint32_t row;
    const char* text;
    bool stored;     // the call's result
    int32_t result;  // the value afterwards
  };
  set(kRowGameVolume, 30);  // away from every result below
  // The cases run in order without a reset, so a refused text must leave the result of the case
  // before it: "abc" keeps the 42 that " 42x" stored. Numbers are rounded, 55.5 to 56, then
  // clamped, and words match in either case.
  const Case cases[] = {
      {kRowLanguage, "FR", true, 2},    {kRowLanguage, "", true, 0},      {kRowLanguage, "pt", false, 0},
      {kRowLanguage, "zh-hans", true, 7},
      {kRowGameVolume, "55.5", true, 56}, {kRowGameVolume, "-0.5", true, 0}, {kRowGameVolume, " 42x", true, 42},
      {kRowGameVolume, "abc", false, 42}, {kRowGameVolume, "", false, 42},   {kRowGameVolume, "nan", false, 42},
      {kRowGameVolume, "1e300", true, 100}, {kRowGameVolume, "-1e300", true, 0},
      {kRowCloseBrackets, "No", true, 0}, {kRowCloseBrackets, "Yes", true, 1}, {kRowCloseBrackets, "on", false, 1},
      {kRowCloseBrackets, "FALSE", true, 0}, {kRowCloseBrackets, "1", true, 1},
      {kRowPixelGrid, "1600", true, 3},  {kRowPixelGrid, "OFF", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setText(c.row, c.text), c.stored) << def(c.row).key << " \"" << c.text << '"';
    EXPECT_EQ(value(c.row), c.result) << def(c.row).key << " \"" << c.text << '"';
  }
  EXPECT_FALSE(setText(kRowGameVolume, nullptr));
  EXPECT_FALSE(setText(23, "1"));
}

TEST_F(PrefsValues, TextGivesWordsAndNumbers) {
  EXPECT_STREQ(text(kRowGameVolume), "100");
  EXPECT_STREQ(text(kRowAppearance), "automatic");
  // The word of the language row's default is itself empty, so this empty text is a real value;
  // row 23 below gives the same text because it doesn't exist.
  EXPECT_STREQ(text(kRowLanguage), "");
  EXPECT_STREQ(text(kRowCloseBrackets), "1");
  EXPECT_STREQ(text(23), "");
  set(kRowWhatsNewSeen, 99999999);
  EXPECT_STREQ(text(kRowWhatsNewSeen), "99999999");
}

TEST_F(PrefsValues, ResetKeepsTheNewsRowAndMovesTheCounterOnce) {
  // The fixture has already reset the values, so this reset finds nothing to change and the
  // counter must stand still.
  const uint32_t atDefaults = generation();
  reset();
  EXPECT_EQ(generation(), atDefaults);

  set(kRowWhatsNewSeen, 7);
  set(kRowGameVolume, 20);
  set(kRowMuteInBackground, 1);
  set(kRowCodeTheme, 5);
  // Three rows differ from their defaults here, yet the reset counts as a single change. The news
  // row is left at 7, which is why the fixture clears it separately.
  const uint32_t before = generation();
  reset();
  EXPECT_EQ(generation(), before + 1);
  EXPECT_EQ(value(kRowWhatsNewSeen), 7);
  EXPECT_EQ(value(kRowGameVolume), 100);
  EXPECT_EQ(value(kRowCodeTheme), 0);
  EXPECT_EQ(gameVolume(), 1.0f);  // the mirrors follow
  // Muting needs both the switch and an inactive app, so the app goes inactive first; otherwise
  // the check would pass even with a stale mirror.
  setAppActive(false);
  EXPECT_FALSE(muteGame());
}

TEST_F(PrefsValues, ReadersOfTheValues) {
  // While the row holds its default, the flag picks between 13 and 14. A chosen size such as 20
  // then overrides the flag.
  EXPECT_EQ(codeFontSize(false), 13);
  EXPECT_EQ(codeFontSize(true), 14);
  set(kRowCodeFontSize, 20);
  EXPECT_EQ(codeFontSize(true), 20);
  EXPECT_EQ(indentWidth(), 4);
  // The text is matched as a word of the row, and indentWidth() returns the width it stands for,
  // not the index of the choice.
  setText(kRowIndentWidth, "2");
  EXPECT_EQ(indentWidth(), 2);
  EXPECT_FALSE(snapZoom());
  set(kRowPixelSnapZoom, 1);
  EXPECT_TRUE(snapZoom());
}

TEST_F(PrefsValues, TheGameIsMutedAndHeldOnlyInTheBackground) {
  set(kRowMuteInBackground, 1);
  set(kRowPauseInBackground, 1);
  EXPECT_TRUE(appActive());
  EXPECT_FALSE(muteGame());
  EXPECT_FALSE(holdGame());
  setAppActive(false);
  EXPECT_TRUE(muteGame());
  EXPECT_TRUE(holdGame());
  set(kRowMuteInBackground, 0);
  // Switching the row off takes effect while the app is still in the background, without another
  // setAppActive call, and leaves the hold untouched because the two rows are independent.
  EXPECT_FALSE(muteGame());
  EXPECT_TRUE(holdGame());
  setReduceMotion(true);
  EXPECT_TRUE(reduceMotion());
}

}  // namespace
}  // namespace tvu::prefs
