// The method case tables in method_cases/: every case runs on a receiver in the
// frame region and again on one that outlives the tick, and the second run must
// leave the heap exactly consistent (nothing leaked, nothing freed too early,
// no lasting object pointing into the frame region). A separate test has Python
// run the same tables.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "script/vm/tests/method_call_text.h"
#include "script/vm/vm.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

using vm_test::call_method_text;
using vm_test::CallOutcome;

// From the source folder the build names: __FILE__ can be relative to the build
// folder, which is not where the tests run.
const std::filesystem::path kCaseFolder = std::filesystem::path(TAVLO_SOURCE_DIR) / "script/vm/tests/method_cases";
const char* const kCaseFiles[] = {"lists.txt", "dicts.txt", "sets.txt", "strings.txt"};

struct Case {
  int line = 0;
  std::string call;
  std::string result;
  std::optional<std::string> receiver;
};

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<Case> read_cases(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<Case> cases;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (trimmed(line).empty() || line[0] == '#') continue;
    if (line.rfind("~ ", 0) == 0 || line.rfind("= ", 0) == 0) line = line.substr(2);
    Case c;
    c.line = number;
    const auto arrow = line.find(" => ");
    if (arrow == std::string::npos) {
      ADD_FAILURE() << path << ":" << number << ": no ' => ' in " << line;
      continue;
    }
    c.call = trimmed(line.substr(0, arrow));
    std::string expected = line.substr(arrow + 4);
    const auto split = expected.find(" ;; ");
    if (split != std::string::npos) {
      c.receiver = trimmed(expected.substr(split + 4));
      expected.resize(split);
    }
    c.result = trimmed(expected);
    cases.push_back(std::move(c));
  }
  return cases;
}

void run_case_file(const char* name) {
  const std::vector<Case> cases = read_cases(kCaseFolder / name);
  ASSERT_FALSE(cases.empty()) << name;
  Module module;
  VM vm(module, 1 << 16);
  vm.heap().set_poison_frames(true);
  const std::uint64_t baseline = vm.heap().persistent_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name) + ":" + std::to_string(c.line) + ": " + c.call);
    for (bool persistent : {false, true}) {
      SCOPED_TRACE(persistent ? "receiver outlives the tick" : "receiver in the frame region");
      const CallOutcome outcome = call_method_text(vm, c.call, persistent);
      EXPECT_EQ(outcome.result, c.result);
      if (c.receiver) {
        EXPECT_EQ(outcome.receiver, *c.receiver);
      }
      vm.end_frame();
      if (!persistent) continue;
      const HeapReport report = vm.check_heap();
      for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
      EXPECT_EQ(report.unreachable(), 0u);
      vm.erase_global("test.receiver");
      vm.end_frame();
      EXPECT_EQ(vm.heap().persistent_count(), baseline);
    }
  }
}

TEST(MethodCases, ListsAndTuples) { run_case_file("lists.txt"); }
TEST(MethodCases, Dicts) { run_case_file("dicts.txt"); }
TEST(MethodCases, Sets) { run_case_file("sets.txt"); }
TEST(MethodCases, Strings) { run_case_file("strings.txt"); }

TEST(MethodCases, PythonAgreesWithEveryCaseNotMarkedAsOurOwn) {
  std::string command = "python3 '" + (kCaseFolder / "check_with_python.py").string() + "'";
  for (const char* name : kCaseFiles) command += " '" + (kCaseFolder / name).string() + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[1024];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << output;
}

}  // namespace
}  // namespace tavlo_script
