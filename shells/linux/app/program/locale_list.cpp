/*
 * Returns TAVLO_LOCALE untouched when set; otherwise tags such as "de" and "en" become "de,en",
 * and no tags give an empty string.
 */
#include "shells/linux/app/program/locale_list.h"

#include "shells/linux/host/preferred_languages.h"

namespace tavlo_program {

std::string localeList(const tavlo_host::Environment& environment) {
  if (const char* forced = environment("TAVLO_LOCALE"); forced != nullptr) return forced;
  std::string joined;
  for (const std::string& tag : tavlo_host::preferredLanguages(environment)) {
    if (!joined.empty()) joined += ',';
    joined += tag;
  }
  return joined;
}

}  // namespace tavlo_program
