// The review prompt: counts sessions and game runs and says when asking the
// person for a review is due (three sessions, three runs, three days, once per
// version). The state is process-wide and guarded by one mutex, so any thread
// may count; it shows nothing itself.
#pragma once

#include <string>

namespace tvu::review {

struct State {
  unsigned sessions = 0;
  unsigned runs = 0;
  double first = 0;  // seconds; 0 while no session was counted
  std::string asked;  // version the prompt was last shown for
  double askedAt = 0;  // seconds; 0 when never
};

// How long after the first session the prompt may come.
inline constexpr double kReviewWait = 259200;

std::string format(const State& s);
State parse(const char* text);
bool due(const State& s, const char* version, double now, unsigned hold);

void setState(const char* text);
std::string stateText();
State state();
std::string version();
void session(const char* version, double now);
void recordRun();
bool dueNow(double now, unsigned hold);
void asked(double now);
unsigned generation();
void reset();

}  // namespace tvu::review
