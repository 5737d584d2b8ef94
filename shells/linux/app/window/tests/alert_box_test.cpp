// What an alert box shows: its message and explanation in the body, wrapped
// to a readable width in every script, under a title naming the project.
#include "shells/linux/app/window/alert_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/values/utf8_form.h"

namespace {

using tavlo_app::alertBox;
using tavlo_app::kAlertColumns;
using tavlo_app::wrapped;

// Columns a line takes, a wide character two.
std::size_t columnsOf(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;
    const std::uint32_t c = tavlo_script::decode_utf8(line, i, &length);
    columns += c >= 0x2E80 && c != tavlo_script::kNotUtf8 ? 2 : 1;
    i += length;
  }
  return columns;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The words of a text in order, whatever the lines: wrapping loses and adds none.
std::string wordsOf(const std::string& text) {
  std::string words;
  bool gap = true;
  for (const char c : text) {
    if (c == ' ' || c == '\n') {
      gap = true;
      continue;
    }
    if (gap && !words.empty()) words += ' ';
    words += c;
    gap = false;
  }
  return words;
}

TEST(AlertBox, TheMessageAndItsExplanationAreInTheBodyUnderTheProjectsTitle) {
  const auto box = alertBox("Game", "“Game.tavlo” is no longer where it was",
                            "It was moved, renamed or deleted outside Tavlo. Its changes are still open here.");
  EXPECT_EQ(box.title, "Game \u2014 Tavlo");
  EXPECT_EQ(box.body,
            "“Game.tavlo” is no longer where it was\n\nIt was moved, renamed or deleted outside Tavlo. Its changes are\n"
            "still open here.");
  EXPECT_EQ(alertBox("", "The file couldn't be opened.", "").title, "Tavlo");
  EXPECT_EQ(alertBox("Tavlo", "The file couldn't be opened.", "").body, "The file couldn't be opened.");
}

// The text without its spaces and line breaks.
std::string squeezed(std::string text) {
  std::erase(text, ' ');
  std::erase(text, '\n');
  return text;
}

TEST(AlertBox, EveryLineFitsAndNothingIsLost) {
  const std::string path = "/home/someone/" + std::string(90, 'x') + "/Game.tavlo";
  struct Case {
    std::string text;
    bool wordsWhole;  // every word fits a line, so none may be cut
  };
  const std::vector<Case> cases = {
      {"Tavlo has changes to them that aren't written yet. If you keep yours, the other versions go to the Trash.",
       true},
      {"A project folder has a settings.tavloproj in it. File › Convert to Folder makes one from an open .tavlo "
       "project.\n\nSecond paragraph.",
       true},
      {"Couldn't open " + path, false},
      {"このプロジェクトを保存できませんでした。変更はここで開いたままです。Tavlo が自動でもう一度試すか、別の場所にコピーを保存できます。",
       false},
      {"이 프로젝트를 저장할 수 없습니다. 변경 사항은 여기에 열려 있습니다. Tavlo가 스스로 다시 시도하거나 다른 곳에 사본을 "
       "저장할 수 있습니다.",
       true},
  };
  for (const Case& c : cases) {
    const std::string made = wrapped(c.text, kAlertColumns);
    for (const std::string& line : linesOf(made)) {
      EXPECT_LE(columnsOf(line), kAlertColumns) << line;
      EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << "[" << line << "]";
    }
    EXPECT_GT(linesOf(made).size(), linesOf(c.text).size()) << made;
    EXPECT_EQ(squeezed(made), squeezed(c.text));
    if (c.wordsWhole) {
      EXPECT_EQ(wordsOf(made), wordsOf(c.text)) << made;
    }
  }
  EXPECT_EQ(linesOf(wrapped("First.\n\nSecond.", kAlertColumns)).size(), 3u) << "paragraphs stay";
}

}  // namespace
