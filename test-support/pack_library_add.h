// Hands a fixture pack to the pack library through the host's C call. Only
// for programs that link the editor: test-support itself does not, so the
// call stays inline here.
#pragma once

#include <string>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "test-support/pack_fixture.h"

namespace tavlo_test {

inline bool addPack(const std::string& manifest, const std::vector<std::uint8_t>& archive = {}) {
  return tvu_packs_add(manifest.data(), static_cast<std::uint32_t>(manifest.size()),
                       archive.empty() ? nullptr : archive.data(), static_cast<std::uint32_t>(archive.size()));
}

inline bool addPack(const PackFixture& fixture) { return addPack(fixture.manifest, fixture.archive); }

}  // namespace tavlo_test
