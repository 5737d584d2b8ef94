// Numbers are read and written the same way under a process locale with a decimal comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/base/heap_json.h"
#include "editor/base/json_tree.h"
#include "editor/base/json_writers.h"
#include "editor/base/operation_text.h"

namespace tvu {
namespace {

// Builds a locale whose decimal point is a comma into the test's scratch folder
// and makes it the process's number locale; false when this machine cannot.
bool enterDecimalCommaLocale() {
  const char* scratch = std::getenv("TEST_TMPDIR");
  const std::string folder = std::string(scratch ? scratch : "/tmp") + "/foundation-locales";
  const std::string definition = folder + "/comma.def";
  if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) return false;
  if (FILE* f = std::fopen(definition.c_str(), "w")) {
    std::fputs("LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n", f);
    std::fclose(f);
  }
  // Categories the definition leaves out draw warnings and a non-zero status; the numbers still build.
  const std::string command =
      "localedef -c -i '" + definition + "' -f UTF-8 '" + folder + "/comma.UTF-8' >/dev/null 2>&1";
  [[maybe_unused]] const int status = std::system(command.c_str());
  setenv("LOCPATH", folder.c_str(), 1);
  if (!std::setlocale(LC_NUMERIC, "comma.UTF-8")) return false;
  char probe[8];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  return std::string(probe) == "0,5";
}

TEST(NumberLocale, ReadersAndWritersIgnoreTheProcessLocale) {
  if (!enterDecimalCommaLocale()) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma can be built here";
  }
  Arena arena;
  arena.init(1024);
  const JsonValue* tree = jsonParse("[0.5]", 5, &arena);
  sound::Json heap;
  const bool heapRead = sound::parseJson("2.25", 4, heap);
  Array<char> compact;
  compact.init(nullptr);
  jsonNumber(compact, 1.5);
  const std::string compactText(compact.data, compact.count);
  const std::string encoder = foundationJson(jsonNumber(0.1), FoundationWriter::Encoder);
  const std::string serialization = foundationJson(jsonNumber(0.25), FoundationWriter::Serialization);
  const std::string written = sound::jsonWrite(jsonNumber(0.5));
  ops::Writer ops;
  ops.f(0.75);
  std::setlocale(LC_NUMERIC, "C");

  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->at(0)->number, 0.5);
  ASSERT_TRUE(heapRead);
  EXPECT_EQ(heap.number, 2.25);
  EXPECT_EQ(compactText, "1.5");
  EXPECT_EQ(encoder, "0.1");
  EXPECT_EQ(serialization, "0.25");
  EXPECT_EQ(written, "0.5");
  EXPECT_EQ(ops.finish(), "[0.75]");
  compact.destroy();
  arena.destroy();
}

}  // namespace
}  // namespace tvu
