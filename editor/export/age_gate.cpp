// The age gate's consent table, its readers and its process-wide state.
#include "editor/export/age.h"

#include <mutex>
#include <string_view>

namespace tvu::age {
namespace {

// Works out whether a person counts as younger than a country's age limit. Country codes and
// language tags are normalised to one code, which selects a threshold from the table; statements
// about age are then compared with that threshold. Functions that take a State or a text work only
// on their arguments, while the process-wide ones lock the mutex around the stored state and call
// them. Writes raise a counter for pollers, and a text form carries the state out and back in.
struct Consent {
  char two[3];
  char three[4];
  unsigned age;
};

// The lookups scan from the top.
constexpr Consent kConsent[] = {
    {"AT", "AUT", 14}, {"BE", "BEL", 13}, {"BG", "BGR", 14}, {"CY", "CYP", 14}, {"CZ", "CZE", 15},
    {"DE", "DEU", 16}, {"DK", "DNK", 13}, {"EE", "EST", 13}, {"ES", "ESP", 14}, {"FI", "FIN", 13},
    {"FR", "FRA", 15}, {"GR", "GRC", 15}, {"HR", "HRV", 16}, {"HU", "HUN", 16}, {"IE", "IRL", 16},
    {"IS", "ISL", 13}, {"IT", "ITA", 14}, {"LI", "LIE", 16}, {"LT", "LTU", 14}, {"LU", "LUX", 16},
    {"LV", "LVA", 13}, {"MT", "MLT", 13}, {"NL", "NLD", 16}, {"NO", "NOR", 13}, {"PL", "POL", 16},
    {"PT", "PRT", 13}, {"RO", "ROU", 16}, {"SE", "SWE", 13}, {"SI", "SVN", 15}, {"SK", "SVK", 16},
};
// Where no country is known the strictest age applies; elsewhere outside the table, the lowest.
constexpr unsigned kUnknownCountryAge = 16;
constexpr unsigned kOtherCountryAge = 13;

// Covers both `stored` and `changes`. It is not recursive, so code holding it must call the
// overloads that take arguments, such as younger(stored); calling younger() there would lock it
// twice.
std::mutex guard;
State stored;
unsigned changes = 0;

// Plain ASCII ranges, independent of the locale. The terminator is no letter, and countryCode()
// relies on that to stop at the end of a short text.
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameSaid(const Said& a, const Said& b) { return a.kind == b.kind && a.age == b.age; }

// Any kind but 1 is written as "over", so format() leaves out kind 0 before calling. {1, 16} gives
// "younger@16", which parseSaid() reads back.
std::string saidText(const Said& said) {
  return std::string(said.kind == 1 ? "younger" : "over") + "@" + std::to_string(said.age);
}

// The caller holds the mutex.
unsigned storedThreshold() { return threshold(stored.country.c_str()); }

// The caller holds the mutex. Storing the same code again is no change and leaves the counter
// alone; an empty code clears the country.
void storeCountry(const std::string& code) {
  if (code == stored.country) return;
  stored.country = code;
  ++changes;
}

}  // namespace

std::string countryCode(const char* text) {
  if (text == nullptr || !letter(text[0]) || !letter(text[1])) return {};
  if (text[2] == '\0') return {upper(text[0]), upper(text[1])};
  if (!letter(text[2]) || text[3] != '\0') return {};
  const std::string three{upper(text[0]), upper(text[1]), upper(text[2])};
  // "deu" becomes "DE" here, while "usa" has no row and stays "USA". Listed countries therefore
  // always end up in their 2-letter form, the only one threshold() compares.
  for (const Consent& row : kConsent) {
    if (three == row.three) return row.two;
  }
  return three;
}

// "FRA" gives 15 through its row, "US" gives 13 as a country outside the table, and null or
// malformed text gives 16.
unsigned threshold(const char* country) {
  const std::string code = countryCode(country);
  if (code.empty()) return kUnknownCountryAge;
  for (const Consent& row : kConsent) {
    if (code == row.two) return row.age;
  }
  return kOtherCountryAge;
}

// Finds the region after the language part: "pt_BR" gives "BR" and "zh-Hans-CN" gives "CN". "en"
// has no region and "es-419" has a numeric one, so both give an empty text.
std::string countryOfLanguage(const char* tag) {
  if (tag == nullptr) return {};
  std::string text(tag);
  for (char& c : text) {
    if (c == '_') c = '-';
  }
  size_t at = text.find('-');
  if (at == std::string::npos) return {};
  while (at != std::string::npos) {
    const size_t from = at + 1;
    at = text.find('-', from);
    const std::string sub = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    // `at` already points to the next separator, so continuing moves on to the next part or ends
    // the loop.
    if (sub.size() == 4) continue;  // a script such as Hans
    if (sub.size() == 2) return countryCode(sub.c_str());
    return {};
  }
  return {};
}

// A statement counts only if it settles the question at this threshold. Younger than 13 settles it
// at 16, and over 16 settles it at 13; younger than 16 leaves it open at 13, which gives 0.
int judged(const Said& said, unsigned threshold) {
  if (said.kind == 1 && said.age <= threshold) return 1;
  if (said.kind == 2 && said.age >= threshold) return 2;
  return 0;
}

// Either source is enough, and an "over" from one does not outweigh a "younger" from the other.
// The country is applied anew on each call: "younger@14" holds at 15 but not at 13.
bool younger(const State& state) {
  const unsigned t = threshold(state.country.c_str());
  if (state.box.kind == 1 && state.box.age <= t) return true;
  return state.signal.kind == 1 && state.signal.age <= t;
}

Said parseSaid(const char* text) {
  if (text == nullptr) return {};
  const std::string_view whole(text);
  const size_t at = whole.find('@');
  if (at == std::string_view::npos) return {};
  const std::string_view word = whole.substr(0, at);
  const std::string_view number = whole.substr(at + 1);
  if (number.empty()) return {};
  unsigned age = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return {};
    // "1000" goes 1, 10, 100 and stays at 100, which the range check below refuses. Long digit
    // runs thus cannot overflow, and the remaining characters are still checked.
    age = age > 99 ? age : age * 10 + static_cast<unsigned>(c - '0');  // stops growing once too old
  }
  if (age < 1 || age > 99) return {};
  if (word == "younger") return {1, age};
  if (word == "over") return {2, age};
  return {};
}

std::string format(const State& state) {
  std::string text;
  // Puts the separator only between parts, as in "box=over@16;country=DE".
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += ';';
    text += part;
  };
  if (state.box.kind != 0) add("box=" + saidText(state.box));
  if (state.signal.kind != 0 && state.signalSource == 1) add("signal=apple:" + saidText(state.signal));
  if (!state.country.empty()) add("country=" + state.country);
  return text;
}

State parse(const char* text) {
  State state;
  if (text == nullptr) return state;
  std::string_view rest(text);
  // Parts without '=' or with an unknown key are skipped. When a key repeats, the later part
  // replaces the earlier one.
  while (true) {
    const size_t cut = rest.find(';');
    const std::string_view part = rest.substr(0, cut);
    const size_t eq = part.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view key = part.substr(0, eq);
      const std::string value(part.substr(eq + 1));
      constexpr std::string_view kApple = "apple:";
      if (key == "box") {
        state.box = parseSaid(value.c_str());
      } else if (key == "signal" && value.compare(0, kApple.size(), kApple) == 0) {
        state.signal = parseSaid(value.c_str() + kApple.size());
        // A statement that does not parse leaves the source at 0, so it reads as no signal at all.
        state.signalSource = state.signal.kind != 0 ? 1 : 0;
      } else if (key == "country") {
        state.country = countryCode(value.c_str());
      }
    }
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 1);
  }
  return state;
}

bool wanted() { return false; }

void setState(const char* text) {
  // Parsed before locking, so the mutex is held only for the swap. The counter then moves even if
  // the text equals the stored state.
  State parsed = parse(text);
  std::lock_guard<std::mutex> lock(guard);
  stored = std::move(parsed);
  ++changes;
}

std::string stateText() {
  std::lock_guard<std::mutex> lock(guard);
  return format(stored);
}

State state() {
  std::lock_guard<std::mutex> lock(guard);
  return stored;
}

void setCountry(const char* code) {
  const std::string parsed = countryCode(code);
  std::lock_guard<std::mutex> lock(guard);
  storeCountry(parsed);
}

void setLanguageRegion(const char* tag) {
  const std::string parsed = countryOfLanguage(tag);
  std::lock_guard<std::mutex> lock(guard);
  storeCountry(parsed);
}

std::string country() {
  std::lock_guard<std::mutex> lock(guard);
  return stored.country;
}

unsigned threshold() {
  std::lock_guard<std::mutex> lock(guard);
  return storedThreshold();
}

void setSignal(unsigned kind, int lower, int upper) {
  if (kind != 1) return;
  std::lock_guard<std::mutex> lock(guard);
  // Read under the same lock as the write below, so the country cannot change between judging and
  // storing.
  const unsigned t = storedThreshold();
  int32_t verdict = 0;
  // A negative bound is passed over, which also makes the casts sound. At threshold 16, a range of
  // 13 to 15 is younger and one from 18 is over; 15 to 17 straddles it, so the earlier signal
  // stays.
  if (upper >= 0 && static_cast<unsigned>(upper) < t) {
    verdict = 1;
  } else if (lower >= 0 && static_cast<unsigned>(lower) >= t) {
    verdict = 2;
  } else {
    return;
  }
  // Keeps the verdict with the threshold it was made against, not the bounds, so it can be judged
  // again after a country change.
  const Said said{verdict, t};
  if (sameSaid(said, stored.signal) && stored.signalSource == 1) return;
  stored.signal = said;
  stored.signalSource = 1;
  ++changes;
}

bool signalWanted() {
  std::lock_guard<std::mutex> lock(guard);
  // Only an "over" that reaches the present threshold ends the need. "over@13" is enough at 13,
  // but a change to Germany, at 16, makes a signal wanted again.
  return !(stored.signal.kind == 2 && stored.signal.age >= storedThreshold());
}

bool box(bool over) {
  std::lock_guard<std::mutex> lock(guard);
  // While the stored state counts as younger, a new answer is neither stored nor accepted, even if
  // it says over.
  if (younger(stored)) return false;
  const Said said{over ? 2 : 1, storedThreshold()};
  if (!sameSaid(said, stored.box)) {
    stored.box = said;
    ++changes;
  }
  return over;
}

bool younger() {
  std::lock_guard<std::mutex> lock(guard);
  return younger(stored);
}

unsigned generation() {
  std::lock_guard<std::mutex> lock(guard);
  return changes;
}

void reset() {
  std::lock_guard<std::mutex> lock(guard);
  // The state goes back to empty but the counter moves on instead of restarting, so pollers see
  // the reset.
  stored = State{};
  ++changes;
}

}  // namespace tvu::age
