// The host clock's fixed mode and the wording of dates and elapsed times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/base/date_words.h"
#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"

namespace tvu {
namespace {

// Drives the host clock through its on, off and on again cycle, then checks how elapsed times and
// dates are worded in three languages. The clock mode and the locale are global state set through
// free functions, so a test that changes either puts it back before it ends. The two small helpers
// turn the buffer-filling word functions into strings, and an empty string means the time could
// not be worded.
TEST(HostClock, FixedModeFreezesTimeAndReplacesSeeds) {
  setFixedHostClock(true, 1234.5);
  EXPECT_TRUE(hostClockFixed());
  EXPECT_EQ(hostWallClock(), 1234.5);
  EXPECT_EQ(hostWallClock(), 1234.5);
  const uint64_t first = hostSeed(77);
  EXPECT_EQ(first, 0x06C4EF6BE1A04C13ull);
  EXPECT_EQ(first, 0x54564C4F43415054ull * 0x5851f42d4c957f2dull + 0x14057b7ef767814full);
  const uint64_t second = hostSeed(77);
  EXPECT_NE(second, first);
  // Leaving and re-entering fixed mode rewinds the seeds. The argument is now 1 instead of 77 and
  // the results still match, so it has no effect while the clock is fixed.
  setFixedHostClock(false, 0);
  setFixedHostClock(true, 0);
  EXPECT_EQ(hostSeed(1), first);  // the sequence restarts
  EXPECT_EQ(hostSeed(1), second);
  setFixedHostClock(false, 0);
  EXPECT_FALSE(hostClockFixed());
  EXPECT_EQ(hostSeed(77), 77u);
  const double now = hostWallClock();
  EXPECT_EQ(now, std::floor(now));
  EXPECT_GT(now, 1.7e9);  // a system time, not the fixed one
}

std::string ago(double then, double now) {
  char buffer[64];
  agoWords(then, now, buffer, sizeof buffer);
  return buffer;
}

std::string date(double time) {
  char buffer[64];
  dateWords(time, buffer, sizeof buffer);
  return buffer;
}

constexpr double kDay = 86400;

TEST(DateWords, ElapsedTimesInEnglish) {
  const double now = 1700000000;
  struct Case {
    double days;
    const char* words;
  };
  // The cases sit on the unit boundaries: 13 days stay days, 14 / 7 gives 2 weeks, 60 / 30 gives 2
  // months, 730 / 365 gives 2 years. A future time reads as today.
  const Case cases[] = {
      {2, "2 days ago"},      {13, "13 days ago"},     {14, "2 weeks ago"},  {59, "8 weeks ago"},
      {60, "2 months ago"},   {729, "24 months ago"},  {730, "2 years ago"}, {0, "today"},
      {1, "yesterday"},       {-3, "today"},           {3650, "10 years ago"},
  };
  for (const Case& c : cases) EXPECT_EQ(ago(now - c.days * kDay, now), c.words) << c.days;
  // Calendar days in UTC, not 24-hour spans.
  const double midnight = 19000 * kDay;
  EXPECT_EQ(ago(midnight - 60, midnight + 60), "yesterday");
  EXPECT_EQ(ago(midnight + 60, midnight + kDay - 60), "today");
  EXPECT_EQ(ago(NAN, now), "");
  EXPECT_EQ(ago(now, INFINITY), "");
  EXPECT_EQ(ago(0, 1e300), "");
}

TEST(DateWords, CalendarDates) {
  EXPECT_EQ(date(0), "1 January 1970");
  EXPECT_EQ(date(951782400), "29 February 2000");
  // One second before the epoch must round down to day -1; truncating toward zero would give 1
  // January 1970.
  EXPECT_EQ(date(-1), "31 December 1969");
  EXPECT_EQ(date(NAN), "");
  EXPECT_EQ(date(1e300), "");
  EXPECT_STREQ(monthName(-1), "December");
  EXPECT_STREQ(monthName(12), "January");
}

TEST(DateWords, LocalisedThroughTheTables) {
  l10nSetLocale(2);  // German
  EXPECT_EQ(date(951782400), "29. Februar 2000");
  EXPECT_EQ(ago(0, 5 * kDay), "vor 5 Tagen");
  EXPECT_EQ(ago(0, 1 * kDay), "gestern");
  l10nSetLocale(4);  // Japanese
  EXPECT_EQ(date(0), "1970年1月1日");
  EXPECT_EQ(ago(0, 14 * kDay), "2週間前");
  l10nSetLocale(0);
}

}  // namespace
}  // namespace tvu
