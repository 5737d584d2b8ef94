// Screenshot names in any locale, and capture requests answered empty when
// there is no painter to draw them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "shells/linux/host/host_game.h"
#include "test-support/test_paths.h"
#include "test-support/zip_writer.h"

namespace {

using tavlo_host::HostGame;

// Turns local calendar fields into a moment, so the names expected below hold in whatever time
// zone the tests run. The name test compares whole file names, first in the starting locale and
// then in a German one. The capture test follows one request from the game through its answer to
// the absence of a picture.
std::time_t localMoment(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST(ScreenshotName, TitleAndLocalTimeInOneFormUnderEveryLocale) {
  const std::time_t moment = localMoment(2024, 3, 9, 14, 5, 7);
  EXPECT_EQ(HostGame::screenshotName("Level 1/2: Boss", moment), "Level 1-2- Boss 2024-03-09 at 14.05.07.png");
  EXPECT_EQ(HostGame::screenshotName("", moment), "Tavlo 2024-03-09 at 14.05.07.png");
  EXPECT_EQ(HostGame::screenshotName("Night", localMoment(2024, 12, 31, 23, 59, 58)),
            "Night 2024-12-31 at 23.59.58.png");

  // Must come before setlocale, which searches this directory for the locale.
  ASSERT_EQ(::setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the build makes this locale with localedef into " << TAVLO_TEST_LOCALE_DIR;
  // Kept in a string so the C locale is back before the check can fail.
  const std::string german = HostGame::screenshotName("Level 1/2: Boss", moment);
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(german, "Level 1-2- Boss 2024-03-09 at 14.05.07.png");
}

TEST(AnswerCapture, NothingAskedIsFalseAndARequestWithoutAPainterIsAnsweredEmpty) {
  const auto game = HostGame::fromProject(tavlo_test::ZipWriter().add("main.py", "x = 1\n").finish());
  ASSERT_NE(game, nullptr);
  TVUGame* handle = game->game();
  EXPECT_FALSE(game->answerCapture(nullptr));

  tvu_game_run(handle);
  tvu_game_tick(handle, 0);
  tvu_game_take_screenshot(handle);
  tvu_game_tick(handle, 1.0 / 30);
  std::uint32_t scale = 0;
  ASSERT_NE(tvu_game_capture_wanted(handle, &scale), 0);
  EXPECT_EQ(scale, 3u);
  // True means a request was taken, even with no painter; it is then used up, so the next call
  // returns false.
  EXPECT_TRUE(game->answerCapture(nullptr));
  EXPECT_EQ(tvu_game_capture_wanted(handle, &scale), 0);
  EXPECT_FALSE(game->answerCapture(nullptr));
  EXPECT_EQ(game->screenshotPNG(), std::nullopt);
}

}  // namespace
