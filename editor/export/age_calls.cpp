// The age gate's C calls. Returned texts are kept per thread, so two threads never
// overwrite a text the other is reading.
#include <string>

#include "editor/capi/tvu_age.h"
#include "editor/export/age.h"

extern "C" {

int tvu_age_wanted(void) { return tvu::age::wanted() ? 1 : 0; }
void tvu_age_set_state(const char* text) { tvu::age::setState(text); }

const char* tvu_age_state(void) {
  thread_local std::string text;
  text = tvu::age::stateText();
  return text.c_str();
}

unsigned tvu_age_generation(void) { return tvu::age::generation(); }
void tvu_age_set_country(const char* code) { tvu::age::setCountry(code); }
void tvu_age_set_language_region(const char* tag) { tvu::age::setLanguageRegion(tag); }

const char* tvu_age_country(void) {
  thread_local std::string text;
  text = tvu::age::country();
  return text.c_str();
}

int tvu_age_threshold(void) { return static_cast<int>(tvu::age::threshold()); }

void tvu_age_set_signal(int kind, int lower, int upper) {
  if (kind < 0) return;
  tvu::age::setSignal(static_cast<unsigned>(kind), lower, upper);
}

int tvu_age_signal_wanted(void) { return tvu::age::signalWanted() ? 1 : 0; }
int tvu_age_box(int over) { return tvu::age::box(over != 0) ? 1 : 0; }
int tvu_age_younger(void) { return tvu::age::younger() ? 1 : 0; }
void tvu_age_reset(void) { tvu::age::reset(); }

}  // extern "C"
