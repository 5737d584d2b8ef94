// What the pack library's tests share: a fresh library for each test, and
// packs made from manifests and archives written in the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/capi/tvu_packs.h"
#include "editor/settings/pack_library.h"
#include "test-support/png_writer.h"
#include "test-support/zip_writer.h"

namespace tvu::packs::testing {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> archiveOf(const Files& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, data] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data = data;
    zip.add(std::move(entry));
  }
  return zip.finish();
}

inline bool addPack(const std::string& manifest, const std::vector<uint8_t>& archive = {}) {
  return tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()),
                       archive.empty() ? nullptr : archive.data(), static_cast<uint32_t>(archive.size()));
}

inline uint32_t applyCatalogue(const std::string& text) {
  return tvu_packs_catalogue(text.data(), static_cast<uint32_t>(text.size()));
}

class PackLibrary : public ::testing::Test {
 protected:
  void SetUp() override { resetLibrary(); }
  void TearDown() override { resetLibrary(); }
};

}  // namespace tvu::packs::testing
