// The review prompt's C calls. The state text is kept per thread: one shared
// buffer would let one thread free the text another is still reading.
#include <string>

#include "editor/capi/tvu_review.h"
#include "editor/export/review.h"

extern "C" {

void tvu_review_set_state(const char* text) { tvu::review::setState(text); }

const char* tvu_review_state(void) {
  thread_local std::string text;
  text = tvu::review::stateText();
  return text.c_str();
}

unsigned tvu_review_generation(void) { return tvu::review::generation(); }
void tvu_review_session(const char* version, double now) { tvu::review::session(version, now); }
bool tvu_review_due(double now, unsigned hold) { return tvu::review::dueNow(now, hold); }
void tvu_review_asked(double now) { tvu::review::asked(now); }
void tvu_review_reset(void) { tvu::review::reset(); }

}  // extern "C"
