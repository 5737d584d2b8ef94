// Alerts, bells and links answered by a script, as the program's tests drive them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shells/linux/app/program/services.h"

namespace {

TEST(ScriptedServices, OtherQuestionsTakeTheirLinesInTheSameTurn) {
  const char* base = std::getenv("TEST_TMPDIR");
  const std::filesystem::path answers =
      std::filesystem::path(base ? base : "/tmp") / ("turns-" + std::to_string(::getpid()));
  // The first and third lines are for alerts, the middle one for nextAnswer(). Both take from one
  // queue, so either of them reading ahead or keeping its own position would get the wrong line.
  std::ofstream(answers) << "2\ncolour #11223344\n2\n";
  std::ostringstream log;
  tavlo_program::DesktopServices services(answers.string(), log);
  const std::vector<std::string> two = {"A", "B"};
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 2);
  EXPECT_EQ(services.nextAnswer(), "colour #11223344");
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 2);
  // Three lines were written and three were taken, so the answers have run out, which shows as no
  // value rather than an empty string.
  EXPECT_FALSE(services.nextAnswer().has_value());
  std::filesystem::remove(answers);
}

TEST(ScriptedServices, AnswersInTurnThenTheFirstButtonAndLogsEachAsking) {
  const char* base = std::getenv("TEST_TMPDIR");
  const std::filesystem::path answers =
      std::filesystem::path(base ? base : "/tmp") / ("answers-" + std::to_string(::getpid()));
  // Four lines serve five alerts with two buttons each: 2 and 1 are real choices, 7 is past the
  // buttons, x is no number, and the fifth alert finds nothing left.
  std::ofstream(answers) << "2\n1\n7\nx\n";
  std::ostringstream log;
  tavlo_program::DesktopServices services(answers.string(), log);
  ASSERT_TRUE(services.scripted());
  const std::vector<std::string> two = {"Keep Mine", "Use the Other Version"};
  EXPECT_EQ(services.alert(nullptr, "\u201Cmain.py\u201D changed outside Tavlo", "", two), 2);
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 1);
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 1) << "a number past the buttons is the first";
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 1) << "a line that is no number is the first";
  EXPECT_EQ(services.alert(nullptr, "m", "i", two), 1) << "no line left: the first";
  services.beep(nullptr);
  services.openLink("https://example.org/a b");
  // The log is read again by line so that the first asking can be compared whole, including the
  // empty info shown as a pair of quotes.
  std::istringstream lines(log.str());
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first,
            "tavlo scripted: alert \"\u201Cmain.py\u201D changed outside Tavlo\" \"\" [Keep Mine|Use the Other Version] "
            "-> 2");
  // The leading line break makes the beep start a line of its own, and the single string checks
  // that the link follows it directly, its space unchanged.
  EXPECT_NE(log.str().find("\ntavlo scripted: beep\ntavlo scripted: open https://example.org/a b\n"),
            std::string::npos)
      << log.str();
  std::filesystem::remove(answers);
}

}  // namespace
