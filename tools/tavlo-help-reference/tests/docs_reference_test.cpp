// The docs folder's engine reference is the generator's output as it stands:
// a name added to the interface table, the parameter meanings or the Python
// module without the pages written again fails here, naming the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "script/bridge/native_entry.h"
#include "script/bridge/python_module_names.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/docs_pages.h"
#include "tools/tavlo-help-reference/reference_owners.h"
#include "tools/tavlo-help-reference/reference_pages.h"

namespace tavlo_help_reference {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRefresh =
    "the docs reference is out of date; write it again with "
    "`build/debug/bin/tavlo-help-reference --docs docs/reference` and commit it";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, std::string> generated() {
  std::map<std::string, std::vector<ParameterNote>> notes;
  std::string error;
  EXPECT_TRUE(readParameterNotes(readText(TAVLO_HELP_PARAMETERS_FILE), notes, error)) << error;
  std::map<std::string, std::string> examples;
  EXPECT_TRUE(readExamples(readText(TAVLO_HELP_EXAMPLES_FILE), examples, error)) << error;
  std::vector<std::string> unplaced;
  const std::map<std::string, std::string> help = referenceFiles(notes, examples, "[]", &unplaced);
  EXPECT_TRUE(unplaced.empty()) << "an example names no call, constructor, method or page: " << unplaced.front();
  std::map<std::string, std::string> pythonNotes;
  EXPECT_TRUE(readExamples(readText(TAVLO_HELP_PYTHON_FILE), pythonNotes, error)) << error;
  const std::map<std::string, std::string> pages = docsReferenceFiles(help, pythonNotes, &unplaced);
  EXPECT_TRUE(unplaced.empty()) << "a Python note names no page: " << unplaced.front();
  return pages;
}

TEST(DocsReference, TheTreeHoldsExactlyWhatTheGeneratorWrites) {
  const std::map<std::string, std::string> pages = generated();
  const fs::path root = TAVLO_DOCS_REFERENCE_DIR;
  std::map<std::string, std::string> kept;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) kept[entry.path().lexically_relative(root).generic_string()] = readText(entry.path());
  }
  for (const auto& [path, text] : pages) {
    const auto found = kept.find(path);
    if (found == kept.end()) {
      ADD_FAILURE() << path << " is missing: " << kRefresh;
    } else {
      // The page's name and the way out, rather than two whole pages side by side.
      EXPECT_TRUE(found->second == text) << path << " differs: " << kRefresh;
    }
  }
  for (const auto& [path, text] : kept) EXPECT_TRUE(pages.contains(path)) << path << " is left over: " << kRefresh;
}

// Every documented name of the interface table heads a section or a page, and
// every name of the Python module has its row and a page behind it.
TEST(DocsReference, EveryNameOfBothRuntimesIsThere) {
  const std::map<std::string, std::string> pages = generated();
  std::string all;
  for (const auto& [path, text] : pages) all += text;
  int count = 0;
  const tavlo_script::NativeEntry* rows = tavlo_script::native_table(&count);
  for (int i = 0; i < count; ++i) {
    if (undocumented(rows[i])) continue;
    // In a code span, whole ("`world.spawn(") or after its owner ("`pad.present`", "`entity.tweens.add(").
    const std::string full(rows[i].name);
    const std::string bare = full.substr(full.rfind('.') + 1);
    const bool named = all.find("`" + full) != std::string::npos || all.find("." + bare + "`") != std::string::npos ||
                       all.find("." + bare + "(") != std::string::npos || all.find("`" + bare) != std::string::npos;
    EXPECT_TRUE(named) << full;
  }
  const std::string& start = pages.at("README.md");
  for (const tavlo_script::PythonModuleEntry& entry : tavlo_script::kPythonModuleEntries) {
    const std::string row = "| `" + std::string(entry.name) + "` | [" + std::string(entry.page) + "](";
    const size_t at = start.find(row);
    ASSERT_NE(at, std::string::npos) << entry.name;
    const size_t end = start.find(')', at + row.size());
    EXPECT_TRUE(pages.contains(start.substr(at + row.size(), end - at - row.size()))) << entry.name;
  }
}

TEST(DocsReference, PagesTellTheRuntimesFormsApart) {
  const std::map<std::string, std::string> pages = generated();
  const std::string& gridMap = pages.at("tavlo/GridMap.md");
  EXPECT_FALSE(gridMap.starts_with("---"));  // no front matter
  EXPECT_EQ(gridMap.find("\nsymbol: "), std::string::npos);
  EXPECT_NE(gridMap.find("Tavlo Script takes every argument of `GridMap` by keyword only"), std::string::npos);
  EXPECT_NE(gridMap.find("\n`tavlo.GridMap`: `GridMap(rows, columns, size, image"), std::string::npos);
  // Links lead from file to file.
  EXPECT_NE(pages.at("tavlo/world/spawn.md").find("](../Entity.md)"), std::string::npos);
  EXPECT_NE(pages.at("README.md").find("](tavlo/world.md)"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_help_reference
