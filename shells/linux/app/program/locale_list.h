// The interface languages handed to the core: TAVLO_LOCALE when it is set (even
// empty), else the person's preferred languages in gettext's order, joined by ",".
#pragma once

#include <string>

#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_program {

std::string localeList(const tavlo_host::Environment& environment);

}  // namespace tavlo_program
