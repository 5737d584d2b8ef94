// The review prompt's counts, their text form and the decision.
#include "editor/export/review.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>

namespace tvu::review {
namespace {

std::mutex guard;
State current;
std::string currentVersion;
unsigned changes = 0;

// Each formatted piece of the state text stays within this many bytes.
constexpr size_t kPieceBytes = 160;

// Reads a whole decimal number the same way in every locale; false when the text
// is empty, holds anything else or is below 0.
bool readNumber(std::string_view text, double* out) {
  if (text.empty()) return false;
  const std::string copy(text);
  // strtod follows the C locale's decimal point; the text is always written with ".".
  locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  if (c == static_cast<locale_t>(nullptr)) return false;
  char* end = nullptr;
  const double value = strtod_l(copy.c_str(), &end, c);
  freelocale(c);
  if (end != copy.c_str() + copy.size()) return false;
  if (std::isnan(value) || value < 0) return false;
  *out = value;
  return true;
}

// Whole counts saturate instead of overflowing.
unsigned wholeCount(double value) {
  constexpr double top = std::numeric_limits<unsigned>::max();
  if (!(value < top)) return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(std::floor(value));
}

// Times saturate at a bound far past any clock, so every time prints whole
// within one piece and reads back as the same number.
constexpr double kLatestTime = 1e15;
double boundedTime(double value) {
  if (std::isnan(value)) return 0;
  return value > kLatestTime ? kLatestTime : value + 0.0;  // + 0.0 turns -0 into 0
}

// "label=" and the time without decimals.
std::string piece(const char* label, double value) {
  char buffer[kPieceBytes];
  std::snprintf(buffer, sizeof buffer, "%s%.0f", label, boundedTime(value));
  return buffer;
}

}  // namespace

std::string format(const State& s) {
  char head[kPieceBytes];
  std::snprintf(head, sizeof head, "sessions=%u;runs=%u;", s.sessions, s.runs);
  std::string text = head;
  text += piece("first=", s.first);
  if (s.askedAt > 0) {
    text += ";asked=";
    text += s.asked.substr(0, kPieceBytes - 1);
    // A positive time under half a second would print as 0, which reads back as never asked.
    text += piece(";askedAt=", std::max(s.askedAt, 1.0));
  }
  return text;
}

State parse(const char* text) {
  State s;
  if (text == nullptr) return s;
  std::string_view rest(text);
  while (true) {
    const size_t cut = rest.find(';');
    const std::string_view part = rest.substr(0, cut);
    const size_t eq = part.find('=');
    if (eq != std::string_view::npos) {
      const std::string_view key = part.substr(0, eq);
      const std::string_view value = part.substr(eq + 1);
      double number = 0;
      if (key == "asked") {
        s.asked = std::string(value);
      } else if (key == "sessions" || key == "runs" || key == "first" || key == "askedAt") {
        if (readNumber(value, &number)) {
          if (key == "sessions") s.sessions = wholeCount(number);
          if (key == "runs") s.runs = wholeCount(number);
          if (key == "first") s.first = boundedTime(number);
          if (key == "askedAt") s.askedAt = boundedTime(number);
        }
      }
    }
    if (cut == std::string_view::npos) break;
    rest = rest.substr(cut + 1);
  }
  return s;
}

bool due(const State& s, const char* version, double now, unsigned hold) {
  if (hold != 0) return false;
  if (s.askedAt > 0 && s.asked == (version ? version : "")) return false;
  if (s.sessions < 3 || s.runs < 3) return false;
  return s.first > 0 && now - s.first >= kReviewWait;
}

void setState(const char* text) {
  State parsed = parse(text);
  std::lock_guard<std::mutex> lock(guard);
  current = std::move(parsed);
  ++changes;
}

std::string stateText() {
  std::lock_guard<std::mutex> lock(guard);
  return format(current);
}

State state() {
  std::lock_guard<std::mutex> lock(guard);
  return current;
}

std::string version() {
  std::lock_guard<std::mutex> lock(guard);
  return currentVersion;
}

void session(const char* version, double now) {
  std::lock_guard<std::mutex> lock(guard);
  currentVersion = version ? version : "";
  if (current.sessions < std::numeric_limits<unsigned>::max()) ++current.sessions;
  if (!(current.first > 0)) current.first = now;
  ++changes;
}

void recordRun() {
  std::lock_guard<std::mutex> lock(guard);
  if (current.runs < std::numeric_limits<unsigned>::max()) ++current.runs;
  ++changes;
}

bool dueNow(double now, unsigned hold) {
  std::lock_guard<std::mutex> lock(guard);
  return due(current, currentVersion.c_str(), now, hold);
}

void asked(double now) {
  std::lock_guard<std::mutex> lock(guard);
  current.asked = currentVersion;
  current.askedAt = now > 0 ? now : 1;
  ++changes;
}

unsigned generation() {
  std::lock_guard<std::mutex> lock(guard);
  return changes;
}

void reset() {
  std::lock_guard<std::mutex> lock(guard);
  current = State{};
  currentVersion.clear();
  ++changes;
}

}  // namespace tvu::review
