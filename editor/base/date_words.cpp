// Date and elapsed-time wording through the localisation tables.
#include "editor/base/date_words.h"

#include <cmath>
#include <ctime>

#include "editor/base/l10n.h"

namespace tvu {
namespace {

constexpr double kSecondsPerDay = 86400;
constexpr int kMonths = 12;

L10nLiteral monthLiterals[kMonths] = {
    l10nLiteral("January"), l10nLiteral("February"), l10nLiteral("March"),     l10nLiteral("April"),
    l10nLiteral("May"),     l10nLiteral("June"),     l10nLiteral("July"),      l10nLiteral("August"),
    l10nLiteral("September"), l10nLiteral("October"), l10nLiteral("November"), l10nLiteral("December"),
};
L10nLiteral dateFormat = l10nLiteral("{day} {month} {year}");
L10nLiteral todayText = l10nLiteral("today");
L10nLiteral yesterdayText = l10nLiteral("yesterday");

// One row of the elapsed-time table: from `fromDays` on, the count is days / divisor.
struct AgoRow {
  int64_t fromDays;
  int64_t divisor;
  const char* singular;
  const char* plural;
};
// tavlo-texts: counts at 3, 4 (the elapsed-time words, through a variable)
constexpr AgoRow kAgoRows[] = {
    {730, 365, "{count} year ago", "{count} years ago"},
    {60, 30, "{count} month ago", "{count} months ago"},
    {14, 7, "{count} week ago", "{count} weeks ago"},
    {2, 1, "{count} day ago", "{count} days ago"},
};

// The UTC break-down of a time truncated to whole seconds; false when it has none.
bool breakDownUtc(double time, std::tm& out) {
  if (!std::isfinite(time)) return false;
  const double seconds = std::trunc(time);
  // time_t is 64-bit here; numbers outside its range have no break-down.
  if (seconds < -9.2e18 || seconds > 9.2e18) return false;
  const auto t = static_cast<std::time_t>(seconds);
  return gmtime_r(&t, &out) != nullptr;
}

uint32_t writeEmpty(char* buffer, uint32_t capacity) { return l10nFormat(buffer, capacity, "", nullptr, 0); }

}  // namespace

const char* monthName(int64_t index) {
  const int64_t month = ((index % kMonths) + kMonths) % kMonths;
  return monthLiterals[month].text();
}

uint32_t dateWords(double time, char* buffer, uint32_t capacity) {
  std::tm utc{};
  if (!breakDownUtc(time, utc)) return writeEmpty(buffer, capacity);
  const L10nArg arguments[] = {
      {"day", 1, nullptr, utc.tm_mday},
      {"month", 0, monthName(utc.tm_mon), 0},
      {"year", 1, nullptr, int64_t{utc.tm_year} + 1900},
  };
  return l10nFormat(buffer, capacity, dateFormat.text(), arguments, 3);
}

uint32_t agoWords(double then, double now, char* buffer, uint32_t capacity) {
  std::tm ignored{};
  if (!breakDownUtc(then, ignored) || !breakDownUtc(now, ignored)) return writeEmpty(buffer, capacity);
  const auto days = static_cast<int64_t>(std::floor(now / kSecondsPerDay) - std::floor(then / kSecondsPerDay));
  if (days <= 0) return l10nFormat(buffer, capacity, todayText.text(), nullptr, 0);
  if (days == 1) return l10nFormat(buffer, capacity, yesterdayText.text(), nullptr, 0);
  for (const AgoRow& row : kAgoRows) {
    if (days < row.fromDays) continue;
    const int64_t count = days / row.divisor;
    const char* text = l10nLookupPlural(l10nHash(row.singular), row.singular, row.plural, count);
    const L10nArg argument{"count", 1, nullptr, count};
    return l10nFormat(buffer, capacity, text, &argument, 1);
  }
  return writeEmpty(buffer, capacity);
}

}  // namespace tvu
