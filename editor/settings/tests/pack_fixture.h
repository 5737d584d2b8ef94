// What the pack library's tests share: a fresh library for each test, and
// packs made from manifests and archives written with the fixture writer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/settings/pack_library.h"
#include "test-support/pack_library_add.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace tvu::packs::testing {

using Files = tavlo_test::PackFiles;
using tavlo_test::addPack;
using tavlo_test::bytesOf;

inline std::vector<uint8_t> archiveOf(const Files& files) { return tavlo_test::packArchive(files); }

inline uint32_t applyCatalogue(const std::string& text) {
  return tvu_packs_catalogue(text.data(), static_cast<uint32_t>(text.size()));
}

class PackLibrary : public ::testing::Test {
 protected:
  void SetUp() override { resetLibrary(); }
  void TearDown() override { resetLibrary(); }
};

}  // namespace tvu::packs::testing
