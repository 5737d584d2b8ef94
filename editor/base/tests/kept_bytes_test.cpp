// A script shown with U+FFFD for bytes that are not UTF-8 and line feeds for
// every break, edited, made bytes again: every part the edit did not touch
// keeps the bytes it was shown from, wherever the edits fall.
#include "editor/base/kept_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tvu {
namespace {

std::string kept(const std::string& raw, const std::string& text, size_t caret = std::string_view::npos) {
  const std::vector<uint8_t> bytes = keptBytes(raw, text, caret);
  return {bytes.begin(), bytes.end()};
}

TEST(KeptBytes, WhatTheEditDidNotTouchKeepsItsBytes) {
  const std::string raw = "x = 1\n# caf\xE9\ny = 2\n";
  const struct {
    const char* edit;
    std::string text;
    std::string bytes;
  } cases[] = {
      {"none", "x = 1\n# caf\uFFFD\ny = 2\n", raw},
      {"a line added above", "z = 0\nx = 1\n# caf\uFFFD\ny = 2\n", "z = 0\n" + raw},
      {"the same line, after", "x = 1\n# caf\uFFFD au lait\ny = 2\n", "x = 1\n# caf\xE9 au lait\ny = 2\n"},
      {"the same line, before", "x = 1\n# un caf\uFFFD\ny = 2\n", "x = 1\n# un caf\xE9\ny = 2\n"},
      {"the same line, on both sides at once", "x = 1\n# un caf\uFFFD au lait\ny = 2\n",
       "x = 1\n# un caf\xE9 au lait\ny = 2\n"},
      {"lines on both sides", "x = 10\n# caf\uFFFD\ny = 20\n", "x = 10\n# caf\xE9\ny = 20\n"},
      {"its line moved", "# caf\uFFFD\nx = 1\ny = 2\n", "# caf\xE9\nx = 1\ny = 2\n"},
      {"its line deleted", "x = 1\ny = 2\n", "x = 1\ny = 2\n"},
      {"its letter typed anew", "x = 1\n# caf\u00E9\ny = 2\n", "x = 1\n# caf\xC3\xA9\ny = 2\n"},
      {"everything replaced", "pass\n", "pass\n"},
      {"all deleted", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(kept(raw, c.text), c.bytes) << c.edit;
}

TEST(KeptBytes, ReplacementsAcrossTheFileKeepEveryByteBetweenThem) {
  // A Replace All: two matches on each line around its Latin-1 letter, on
  // lines far apart, in one edit; then its undoing.
  std::string raw;
  std::string shown;
  std::string replaced;
  std::string written;
  for (int line = 0; line < 3000; ++line) {
    const std::string n = std::to_string(line);
    const bool hit = line % 7 == 0;
    raw += "hp " + n + " caf\xE9 hp\r\n";
    shown += "hp " + n + " caf\uFFFD hp\n";
    replaced += (hit ? "health " : "hp ") + n + " caf\uFFFD" + (hit ? " health\n" : " hp\n");
    written += (hit ? "health " : "hp ") + n + " caf\xE9" + (hit ? " health\r\n" : " hp\r\n");
  }
  ASSERT_EQ(shownScriptText(raw), shown);
  EXPECT_TRUE(kept(raw, replaced) == written);
  EXPECT_TRUE(kept(written, shown) == raw);
}

TEST(KeptBytes, EachLineKeepsItsOwnBreakAndNewLinesTakeTheCommonOne) {
  const std::string raw = "a = 1\r\nb = 2\nc = 3\r\nd = 4\r";
  ASSERT_EQ(shownScriptText(raw), "a = 1\nb = 2\nc = 3\nd = 4\n");
  const struct {
    const char* edit;
    std::string text;
    std::string bytes;
  } cases[] = {
      {"one line changed", "a = 1\nb = 20\nc = 3\nd = 4\n", "a = 1\r\nb = 20\nc = 3\r\nd = 4\r"},
      {"a line added", "a = 1\nb = 2\nnew\nc = 3\nd = 4\n", "a = 1\r\nb = 2\nnew\r\nc = 3\r\nd = 4\r"},
      {"a line joined to the next", "a = 1b = 2\nc = 3\nd = 4\n", "a = 1b = 2\nc = 3\r\nd = 4\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(kept(raw, c.text), c.bytes) << c.edit;
}

TEST(KeptBytes, SequencesOfEveryKindKeepTheirBytes) {
  // A lone continuation byte, an overlong form, a surrogate, control bytes
  // (a form feed line, a NUL) and a sequence cut off at the end.
  constexpr char kRaw[] = "a\x80\nb\xC0\xAF\nc\xED\xA0\x80\n\x0C\nn\0ul\nd\xE2\x82";
  const std::string raw(kRaw, sizeof kRaw - 1);
  const std::string shown = shownScriptText(raw);
  ASSERT_EQ(shown, "a\uFFFD\nb\uFFFD\uFFFD\nc\uFFFD\uFFFD\uFFFD\n\nnul\nd\uFFFD");
  EXPECT_EQ(kept(raw, shown), raw);
  EXPECT_EQ(kept(raw, "new\n" + shown + "!"), "new\n" + raw + "!");
  // Every line changed at once, each beside what it keeps.
  const auto upper = [](std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  };
  const std::string changedEverywhere = upper(shown);
  const std::string expected = upper(raw);
  EXPECT_EQ(kept(raw, changedEverywhere), expected);
}

TEST(KeptBytes, WhereTwoPlacesWouldDoTheCaretSaysWhichEditWasMade) {
  // Two Latin-1 letters side by side, and two lines of different breaks side by side.
  const std::string letters = "x\xE4\xF6y\n";
  const std::string breaks = "a\r\n\nb\n";
  const struct {
    const char* edit;
    const std::string& raw;
    std::string text;
    size_t caret;
    std::string bytes;
  } cases[] = {
      {"the first letter deleted", letters, "x\uFFFDy\n", 1, "x\xF6y\n"},
      {"the second letter deleted", letters, "x\uFFFDy\n", 4, "x\xE4y\n"},
      {"no caret", letters, "x\uFFFDy\n", std::string_view::npos, "x\xE4y\n"},
      {"a caret elsewhere", letters, "x\uFFFDy\n", 0, "x\xE4y\n"},
      {"the first break deleted", breaks, "a\nb\n", 1, "a\nb\n"},
      {"the second break deleted", breaks, "a\nb\n", 2, "a\r\nb\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(kept(c.raw, c.text, c.caret), c.bytes) << c.edit;
}

// Random files of plain letters, a Latin-1 letter, a UTF-8 one and CR LF
// breaks, with a few parts replaced at once by letters the files never hold:
// the bytes are the file's with exactly those parts replaced. (One byte and
// one break each, so that where two spellings of U+FFFD or of a line feed
// could stand for each other the bytes are the same.)
TEST(KeptBytes, RandomEditsChangeOnlyWhatTheyReplace) {
  std::mt19937 random(221);
  const std::string pieces[] = {"a", "b", " ", "\xE9", "\r\n", "\xC3\xA9"};
  for (int round = 0; round < 300; ++round) {
    struct Piece {
      std::string raw;
      std::string shown;
    };
    std::vector<Piece> file;
    const int length = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      const std::string& raw = pieces[random() % std::size(pieces)];
      file.push_back({raw, shownScriptText(raw)});
    }
    std::string raw;
    std::string text;
    std::string expected;
    const int edits = 1 + static_cast<int>(random() % 8);
    std::vector<bool> edited(file.size(), false);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % file.size();
      const size_t end = std::min(file.size(), at + 1 + random() % 5);
      for (size_t i = at; i < end; ++i) edited[i] = true;
    }
    for (size_t i = 0; i < file.size(); ++i) {
      raw += file[i].raw;
      const bool starts = edited[i] && (i == 0 || !edited[i - 1]);
      if (starts) {
        const std::string typed(1 + random() % 3, static_cast<char>('P' + random() % 4));
        text += typed;
        expected += typed;
      }
      if (!edited[i]) {
        text += file[i].shown;
        expected += file[i].raw;
      }
    }
    EXPECT_EQ(kept(raw, text), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace tvu
