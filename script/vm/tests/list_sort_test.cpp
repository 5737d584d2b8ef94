// list.sort on compiled programs: a failed sort reorders nothing (a key that
// grew the list leaves its additions in place).

#include <gtest/gtest.h>

#include "script/front/tests/compile_text.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

TEST(ListSort, AFailedSortNamesItsCauseAndReordersNothing) {
  struct Case {
    const char* source;
    RuntimeErrorKind kind;
    const char* message;
    // The repr of the list after the run, checked for failed sorts as well as for the one that
    // succeeds.
    const char* items_after;
  };
  // The growing key is called for the three original items only, so exactly 3, 1 and 2 are added.
  // Reading the list in a key is allowed. The inverse key fails on its second item, 0, after one
  // key has already been computed.
  const Case cases[] = {
      {"items = [3, 1, 2]\n"
       "def grow(x):\n"
       "    items.append(x)\n"
       "    return x\n"
       "items.sort(key=grow)\n",
       RuntimeErrorKind::value_error, "list modified during sort", "[3, 1, 2, 3, 1, 2]"},
      {"items = [3, 1, 2]\n"
       "def peek(x):\n"
       "    return len(items) + x\n"
       "items.sort(key=peek, reverse=True)\n",
       RuntimeErrorKind::none, "", "[3, 2, 1]"},
      {"items = [3, 0, 2]\n"
       "def inverse(x):\n"
       "    return 1 / x\n"
       "items.sort(key=inverse)\n",
       RuntimeErrorKind::zero_division_error, "division by zero", "[3, 0, 2]"},
      {"items = [2, 'a', 1]\n"
       "items.sort()\n",
       RuntimeErrorKind::type_error, "'<' not supported between instances of 'str' and 'int'", "[2, 'a', 1]"},
  };
  for (const Case& c : cases) {
    test::Compiled compiled(c.source);
    // A source that does not compile is caught here, so it cannot pass for a sort error.
    ASSERT_EQ(compiled.parse_diagnostics() + compiled.diagnostics(), "") << c.source;
    VM vm(compiled.module, 1 << 16);
    const RunResult result = vm.run();
    EXPECT_EQ(result.error.kind, c.kind) << c.source;
    EXPECT_EQ(result.error.message, c.message) << c.source;
    EXPECT_EQ(vm.to_repr(vm.global("main.items")), c.items_after) << c.source;
    // The heap must also be consistent after a sort that was abandoned halfway.
    vm.end_frame();
    EXPECT_TRUE(vm.check_heap().ok()) << c.source;
  }
}

}  // namespace
}  // namespace tavlo_script
