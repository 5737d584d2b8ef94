// The "C" locale for number reading: every reader of numbers in files (JSON,
// settings, storage) parses through it, so a process running under a locale
// with a decimal comma still reads "0.5" as one half.
#pragma once

#include <locale.h>

namespace tvu {

// Made once on first use; safe to call from any thread.
locale_t cLocale();

// strtod in the "C" locale.
double strtodC(const char* text, char** end);

}  // namespace tvu
