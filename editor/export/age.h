// The age gate: what is known of a person's age (their own answer, a platform
// signal, the country) and whether they count as younger than their country's
// age of digital consent. The process holds one state, guarded by one mutex;
// readers poll its generation.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::age {

// One statement about the person's age: kind 0 nothing said, 1 younger, 2 over,
// against the threshold `age` (1 to 99).
struct Said {
  int32_t kind = 0;
  uint32_t age = 0;
};

struct State {
  Said box;                  // the person's own answer
  Said signal;               // the platform's age signal
  int32_t signalSource = 0;  // 0 none, 1 the platform's declared age range
  std::string country;       // 2-letter code, an unlisted 3-letter code, or empty
};

// The upper-case 2-letter code of a country text, a 3-letter code the consent
// table does not hold, or empty.
std::string countryCode(const char* text);
unsigned threshold(const char* country);
std::string countryOfLanguage(const char* tag);
int judged(const Said& said, unsigned threshold);
bool younger(const State& state);
Said parseSaid(const char* text);
std::string format(const State& state);
State parse(const char* text);

bool wanted();
void setState(const char* text);
std::string stateText();
State state();
void setCountry(const char* code);
void setLanguageRegion(const char* tag);
std::string country();
unsigned threshold();
void setSignal(unsigned kind, int lower, int upper);
bool signalWanted();
bool box(bool over);
bool younger();
unsigned generation();
void reset();

}  // namespace tvu::age
