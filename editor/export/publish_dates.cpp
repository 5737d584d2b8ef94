// The reader of the ISO-8601 UTC times the web service writes.
#include <cstring>

#include "editor/export/publish.h"

namespace tvu::publish {
namespace {

bool digits(const char* text, int count, int* out) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  *out = value;
  return true;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar, counting the year from
// March so that the leap day ends it; an impossible day such as 31 February runs
// on into March.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

int64_t unixOf(const char* text) {
  constexpr size_t kShortest = 20;
  if (text == nullptr || std::strlen(text) < kShortest) return 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const char* p = text;
  if (!digits(p, 4, &year) || p[4] != '-' || !digits(p + 5, 2, &month) || p[7] != '-' || !digits(p + 8, 2, &day))
    return 0;
  if (p[10] != 'T' && p[10] != 't' && p[10] != ' ') return 0;
  if (!digits(p + 11, 2, &hour) || p[13] != ':' || !digits(p + 14, 2, &minute) || p[16] != ':' ||
      !digits(p + 17, 2, &second))
    return 0;
  p += 19;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
  }
  int64_t offset = 0;
  if (*p == 'Z' || *p == 'z') {
    if (p[1] != '\0') return 0;
  } else if (*p == '+' || *p == '-') {
    int zoneHours = 0, zoneMinutes = 0;
    if (!digits(p + 1, 2, &zoneHours) || p[3] != ':' || !digits(p + 4, 2, &zoneMinutes) || p[6] != '\0') return 0;
    const int64_t shift = static_cast<int64_t>(zoneHours) * 3600 + zoneMinutes * 60;
    offset = *p == '+' ? -shift : shift;
  } else {
    return 0;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return 0;
  return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second + offset;
}

}  // namespace tvu::publish
