#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "script/front/tests/compile_text.h"
#include "script/front/tests/read_text_file.h"
#include "script/front/verifier.h"
#include "test-support/test_paths.h"

namespace tavlo_script {
namespace {

// Every corpus module that compiles without a diagnostic is one the verifier accepts,
// and each prototype declares exactly the stack depth its code reaches.
TEST(CompilerCorpus, CleanModulesVerifyAndDeclareTheirStack) {
  // Modules that must compile cleanly, so that the property is not checked on nothing.
  const std::set<std::string> must_compile = {"arithmetic_and_logic", "components_player", "functions_and_lambdas",
                                              "settings_and_hooks",   "strings_and_fstrings", "bounce"};
  std::set<std::string> compiled_cleanly;
  for (const char* folder : {"samples", "script/front/tests/corpus"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVLO_SOURCE_DIR) + "/" + folder)) {
      if (entry.path().extension() != ".py") continue;
      const std::string name = entry.path().stem().string();
      test::Compiled compiled({{name, test::read_text_file(entry.path())}});
      ASSERT_EQ(compiled.parse_diagnostics(), "") << name;
      if (!compiled.module.diagnostics.empty()) continue;
      compiled_cleanly.insert(name);
      const Module& module = compiled.module;
      EXPECT_TRUE(verify_module(module).ok()) << name;
      for (std::uint32_t i = 0; i < module.functions.size(); ++i) {
        std::uint32_t measured = 0;
        ASSERT_TRUE(measure_stack(module, module.functions[i], &measured).ok()) << name << " function " << i;
        EXPECT_EQ(module.functions[i].max_stack, std::max<std::uint32_t>(measured, 1)) << name << " function " << i;
      }
    }
  }
  for (const std::string& name : must_compile) EXPECT_TRUE(compiled_cleanly.contains(name)) << name;
}

}  // namespace
}  // namespace tavlo_script
