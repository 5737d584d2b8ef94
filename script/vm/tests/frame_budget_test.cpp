// Every operation that makes an object meets a frame region with too little
// room for its result as a MemoryError, whatever the room left: the header of a
// result may fit where its items do not.

#include <gtest/gtest.h>

#include <string>

#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

// Lasting inputs, made before the region is cut short; each case needs more
// than kMostRoom bytes of the frame region for what it makes.
constexpr const char* kInputs =
    "A = list(range(1000, 1200))\n"
    "T = tuple(A)\n"
    "S = 'xy' * 600\n"
    "D = {i: i for i in A}\n"
    "Z = set(A)\n"
    "W = ['word'] * 300\n"
    "M = {'name': S}\n";

struct Case {
  const char* what;
  const char* body;  // the body of a function of no arguments
};

const Case kCases[] = {
    {"list repetition", "return [1] * 200"},
    {"repetition of a lasting list", "return A * 2"},
    {"repetition before the list", "return 2 * A"},
    {"tuple repetition", "return T * 2"},
    {"string repetition", "return S * 2"},
    {"list concatenation", "return A + A"},
    {"tuple concatenation", "return T + T"},
    {"string concatenation", "return S + S"},
    {"list extended in place", "x = [1]\n    x += A\n    return x"},
    {"list comprehension", "return [v for v in A]"},
    {"dict comprehension", "return {v: v for v in A}"},
    {"set comprehension", "return {v for v in A}"},
    {"dict growth", "d = {}\n    for v in A:\n        d[v] = v\n    return d"},
    {"set growth", "s = set()\n    for v in A:\n        s.add(v)\n    return s"},
    {"list growth", "x = []\n    for v in A:\n        x.append(v)\n    return x"},
    {"spread call", "return max(*A)"},
    {"starred unpacking", "first, *rest = A\n    return rest"},
    {"list slice", "return A[1:]"},
    {"stepped list slice", "return A[::-1]"},
    {"tuple slice", "return T[1:]"},
    {"string slice", "return S[1:]"},
    {"stepped string slice", "return S[::-1]"},
    {"f-string", "return f'{S}{S}'"},
    {"f-string of a list", "return f'{A}'"},
    {"percent format", "return '%s%s' % (S, S)"},
    {"percent format by key", "return '%(name)s' % M"},
    {"format method", "return '{}{}'.format(S, S)"},
    {"str of a list", "return str(A)"},
    {"name of a builtin", "return len.__name__ + S"},
    {"repr of a dict", "return repr(D)"},
    {"sorted", "return sorted(A)"},
    {"list()", "return list(A)"},
    {"tuple()", "return tuple(A)"},
    {"set()", "return set(A)"},
    {"dict()", "return dict(D)"},
    {"str.join", "return ','.join(W)"},
    {"list copy", "return A.copy()"},
    {"dict copy", "return D.copy()"},
    {"dict items", "return D.items()"},
    {"dict keys", "return D.keys()"},
    {"dict values", "return D.values()"},
    {"set union", "return Z.union(A)"},
    {"set operator", "return Z | {-1}"},
    {"string upper", "return S.upper()"},
    {"string replace", "return S.replace('x', 'zz')"},
    {"string split", "return S.split('x')"},
};

// The room each case meets: none, then every step of the region's alignment up
// to this, so that each header fits once with its items still out of reach.
constexpr std::uint64_t kMostRoom = 1024;

TEST(FrameBudget, EveryAllocatingOperationRaisesMemoryErrorWhenItsResultDoesNotFit) {
  std::string source = kInputs;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    source += "def case" + std::to_string(i) + "():\n    " + kCases[i].body + "\n";
  }
  SymbolTable symbols(4096);
  Arena arena(1 << 16, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  ASSERT_TRUE(parsed.diagnostics.empty());
  Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
  ASSERT_TRUE(module.diagnostics.empty()) << module.diagnostics[0].message << " line "
                                          << module.diagnostics[0].span.line;
  VM vm(module, 1 << 16);
  RunResult inputs = vm.run();
  ASSERT_TRUE(inputs.ok()) << inputs.error.format();
  vm.end_frame();

  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].what);
    const std::string name = "main.case" + std::to_string(i);
    // The case runs whole first, so that nothing but the room makes it fail.
    RunResult whole = vm.call(name, {});
    ASSERT_TRUE(whole.ok()) << whole.error.format();
    vm.end_frame();
    for (std::uint64_t room = 0; room <= kMostRoom; room += kFrameAlign) {
      vm.heap().set_frame_budget(vm.heap().frame_bytes_in_use() + room);
      RunResult result = vm.call(name, {});
      vm.heap().set_frame_budget(Heap::kDefaultFrameBudget);
      vm.end_frame();
      const std::string outcome = std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
      if (outcome != "MemoryError: frame budget exhausted") {
        ADD_FAILURE() << "with " << room << " bytes of room: " << outcome;
        break;
      }
    }
  }
  EXPECT_TRUE(vm.check_heap().ok());
}

}  // namespace
}  // namespace tavlo_script
