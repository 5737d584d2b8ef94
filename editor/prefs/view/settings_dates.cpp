// Reading ISO 8601 times into seconds, their localised dates, the stepper's
// words and the view's formatting helpers.
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/base/date_words.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Characters of "YYYY-MM-DDTHH:MM:SS"; a zone starts after them.
constexpr size_t kZoneFrom = 19;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  const int64_t y = month < 3 ? year - 1 : year;
  // Rounds down for negative years too, which keeps e within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t e = y - era * 400;
  // Day of the March-based year: 1 March gives 0, 1 January gives 306.
  const int64_t d = (153 * (month < 3 ? month + 9 : month - 3) + 2) / 5 + day - 1;
  // 1970-01-01 has y 1969, era 4, e 369 and d 306, which sum to 719468 days; taking that off makes
  // it day 0.
  return era * 146097 + 365 * e + e / 4 - e / 100 + d - 719468;
}

}  // namespace

// `english` is both the text and the key of its translation. The buffer starts zeroed, so it reads
// as an empty string if nothing is written.
std::string formatted(uint32_t capacity, const char* english, std::initializer_list<L10nArg> args) {
  std::vector<char> buffer(capacity, '\0');
  l10nFormat(buffer.data(), capacity, localised(english), args.begin(), static_cast<uint32_t>(args.size()));
  return buffer.data();
}

// Passes the text through l10nFormat as the sole argument, so it is held to `capacity` by the same
// rule as formatted's sentences.
std::string cut(uint32_t capacity, const std::string& text) {
  std::vector<char> buffer(capacity, '\0');
  const L10nArg arg = textArg("t", text);
  l10nFormat(buffer.data(), capacity, "{t}", &arg, 1);
  return buffer.data();
}

double isoSeconds(const char* text) {
  if (!text) return 0;
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
  const int read = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hours, &minutes, &seconds);
  // A date alone is enough; time fields that weren't read stay 0, so "1970-01-02" gives 86400.
  if (read < 3) return 0;
  int64_t total =
      daysFromCivil(year, month, day) * kSecondsPerDay + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
  const size_t length = std::strlen(text);
  if (length > kZoneFrom) {
    // Starts after the seconds, because the hyphens of the date would match too. A fraction of a
    // second before the zone is passed over.
    const char* zone = std::strpbrk(text + kZoneFrom, "Z+-");
    if (zone && *zone != 'Z') {
      int zh = 0, zm = 0;
      if (std::sscanf(zone + 1, "%2d:%2d", &zh, &zm) >= 1) {
        const int64_t offset = int64_t{zh} * 3600 + int64_t{zm} * 60;
        // A zone ahead of UTC is subtracted: "1970-01-01T02:00:00+02:00" gives 7200 - 7200 = 0.
        total += *zone == '+' ? -offset : offset;
      }
    }
  }
  return static_cast<double>(total);
}

std::string dateText(const char* text) {
  const double seconds = isoSeconds(text);
  if (!(seconds > 0)) return {};
  char buffer[kDateBytes] = {};
  dateWords(seconds, buffer, sizeof buffer);
  return buffer;
}

std::string megabytesWords(uint32_t size) { return formatted(kStepperBytes, "{size} MB", {numberArg("size", size)}); }

std::string stepperWords(uint32_t row, bool touch) {
  if (rowAt(row).pref == static_cast<int32_t>(kRowHistoryMemory)) return megabytesWords(historyMB());
  return formatted(kStepperBytes, "{size} pt", {numberArg("size", codeFontSize(touch))});
}

}  // namespace tvu::prefs
