// Packs and mechanics as the pack library receives them: a manifest and the
// archive of its files. One writer for the tests, fuzz seeds and benchmarks
// that fill a library, so a manifest's shape and an archive's layout are made
// in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlo_test {

using PackFiles = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
using PackTexts = std::vector<std::pair<std::string, std::string>>;

struct PackFixture {
  std::string manifest;
  std::vector<std::uint8_t> archive;  // empty: a pack without one (remote, or a manifest alone)
};

// A pack archive holding the files as stored entries, in the order given.
std::vector<std::uint8_t> packArchive(const PackFiles& files);
std::vector<std::uint8_t> packArchive(const PackTexts& files);

// A mechanic: {"kind": "mechanic", "id": ID, "title": TITLE} with `members`
// (more manifest members, JSON text without braces) after them, and the files
// of its archive.
PackFixture mechanicFixture(std::string_view id, std::string_view title, std::string_view members,
                            const PackTexts& files);

}  // namespace tavlo_test
