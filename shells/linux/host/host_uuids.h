// Random UUID texts for the host (the names of its temporary folders), from
// one generator seeded once from the kernel's random source.
#pragma once

#include <string>

namespace tavlo_host {

// A new version-4 UUID in its standard text form; any thread.
std::string newUuidText();

}  // namespace tavlo_host
