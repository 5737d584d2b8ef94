// The person's preferred languages as the environment names them, in gettext's
// order, written as language tags ("fr_CA.UTF-8" gives "fr-CA"). The help
// library and the shell's interface locale both start from this list.
#pragma once

#include <string>
#include <vector>

#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

// LANGUAGE's ":"-separated entries when it names any, else the first of
// LC_ALL, LC_MESSAGES and LANG that is set; "C" and "POSIX" name no language
// and are left out, so the list may be empty.
std::vector<std::string> preferredLanguages(const Environment& environment);
std::vector<std::string> preferredLanguages();

// A locale name as a language tag: the codeset and modifier dropped, "_" as "-";
// empty for "C", "POSIX" and an empty name.
std::string languageTag(const std::string& locale);

}  // namespace tavlo_host
