// tavlo-script run: compiles script files as one package and runs it the way the
// game runtime does, tick by tick: the module bodies first, then every --call.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/memory/large_page_pieces.h"
#include "script/front/compiler.h"
#include "script/vm/vm.h"
#include "tools/tavlo-script/commands.h"
#include "tools/tavlo-script/diagnostic_lines.h"
#include "tools/tavlo-script/package_files.h"

namespace tavlo_tool {

using namespace tavlo_script;

namespace {

constexpr const char* kUsage =
    "usage: tavlo-script run FILE... [--call MODULE.FUNC[:N]]... [--verify-heap] [--poison-frames] [--no-quicken] [--count-bytecodes]\n";
// The frame region grows in chunks of a quarter of a large page (the game
// runtime's are 1 MiB; its ticks are short and rewind the region).
constexpr std::uint64_t kFrameChunk = tavlo_memory::LargePagePieces::kPiece;
constexpr std::uint64_t kSmallPieces = 16;

// A program run once from start to end makes memory all along, so a large
// frame region is taken in large pages: fresh memory then costs one fault for
// each 2 MiB instead of one for each 4 KiB. Chunks are quarters of one, kept
// when given back, so that the region's two spaces (see below) share pages and
// take turns in them without a fault. The first 8 MiB of pieces are in
// ordinary pages: a large page is all there once any of it is touched, so a
// region of a few MiB would hold up to one and a half MiB it never uses (its
// last page's pieces), a large share of it; a program touches only what it
// uses of these, at the price of a fault for each 4 KiB (some 10 ms of system
// time for the whole 8 MiB here).
ChunkSource large_page_chunks(tavlo_memory::LargePagePieces& pieces) {
  return ChunkSource{
      [](void* context, std::uint64_t size, std::uint64_t* granted) {
        return static_cast<tavlo_memory::LargePagePieces*>(context)->take(size, granted);
      },
      [](void* context, void* memory, std::uint64_t size) {
        static_cast<tavlo_memory::LargePagePieces*>(context)->give(memory, size);
      },
      &pieces,
      [](void*, void* memory, std::uint64_t size) { tavlo_memory::adviseRandomAccess(memory, size); }};
}

// The first tick (the module bodies, the whole program when it runs from a
// main()) can be long: what it no longer reaches is dropped each time its
// frame region has grown by this much, or by half what the last collection
// kept when that is more.
constexpr std::uint64_t kCollectionStep = 512 << 10;

struct CallSpec {
  std::string name;
  unsigned long count = 1;
};

struct RunOptions {
  std::vector<std::string> files;
  std::vector<CallSpec> calls;
  bool verify_heap = false;
  bool poison_frames = false;
  bool quicken = true;
  bool count_bytecodes = false;
};

std::optional<CallSpec> read_call(const std::string& text) {
  CallSpec call;
  call.name = text;
  std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    const std::string digits = text.substr(colon + 1);
    char* end = nullptr;
    call.count = std::strtoul(digits.c_str(), &end, 10);
    if (digits.empty() || digits[0] == '-' || *end != '\0' || call.count == 0) return std::nullopt;
    call.name = text.substr(0, colon);
  }
  if (call.name.find('.') == std::string::npos) return std::nullopt;
  return call;
}

std::optional<RunOptions> read_options(const Arguments& args) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--verify-heap") {
      options.verify_heap = true;
    } else if (arg == "--poison-frames") {
      options.poison_frames = true;
    } else if (arg == "--no-quicken") {
      options.quicken = false;
    } else if (arg == "--count-bytecodes") {
      options.count_bytecodes = true;
    } else if (arg == "--call") {
      if (i + 1 == args.size()) return std::nullopt;
      std::optional<CallSpec> call = read_call(args[++i]);
      if (!call) return std::nullopt;
      options.calls.push_back(*call);
    } else if (arg.rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) return std::nullopt;
  return options;
}

// Writes the lines printed since the last drain exactly as they were printed: a
// line that the end of a call cut off gets no line feed.
void write_output(VM& vm) {
  std::vector<std::string>& lines = vm.output_lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::fwrite(lines[i].data(), 1, lines[i].size(), stdout);
    if (i + 1 < lines.size() || !vm.output_line_open()) std::fputc('\n', stdout);
  }
  lines.clear();
  vm.line_sources().clear();
}

// One engine tick's end: the frame region dies, dying objects are freed, and the
// keyword-name queue is emptied; then, when asked, the heap is checked.
bool end_tick(VM& vm, const RunOptions& options, std::uint64_t tick) {
  vm.end_frame();
  if (!options.verify_heap) return true;
  HeapReport report = vm.check_heap();
  if (report.ok()) return true;
  std::fflush(stdout);
  std::fprintf(stderr, "tavlo-script: the heap check failed after tick %llu:\n",
               static_cast<unsigned long long>(tick));
  for (const std::string& problem : report.problems) std::fprintf(stderr, "  %s\n", problem.c_str());
  return false;
}

// Writes what the run printed; on a runtime error also its traceback. True when it succeeded.
bool finish_run(VM& vm, const RunResult& result) {
  write_output(vm);
  if (result.ok()) return true;
  std::fflush(stdout);
  std::string traceback = result.error.format();
  std::fwrite(traceback.data(), 1, traceback.size(), stderr);
  return false;
}

// A --call gives no arguments of its own: a function whose parameters all have
// defaults is called with those; any other is called with none, which the VM
// refuses when the function needs some.
RunResult call_with_defaults(VM& vm, const std::string& name) {
  const FunctionObj* function = as_function(vm.global(name));
  if (function == nullptr || function->proto >= vm.module().functions.size()) return vm.call(name, {});
  const std::uint32_t parameters = vm.module().functions[function->proto].param_count;
  if (parameters == 0 || function->default_count < parameters) return vm.call(name, {});
  return vm.call(name, std::span<const Value>(function->defaults(), parameters));
}

}  // namespace

int run_command(const Arguments& args) {
  std::optional<RunOptions> options = read_options(args);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 1;
  }

  ParsedPackage package;
  if (!parse_package_files(options->files, package)) return 1;
  print_diagnostics(stderr, package.diagnostics, options->files);
  if (package.syntax_errors) return 2;
  Module module = compile_package(package.modules, package.symbols);
  if (!module.diagnostics.empty()) {
    print_diagnostics(stderr, module.diagnostics, options->files);
    return 2;
  }

  tavlo_memory::keepFreedHeapMemory();
  // The pieces outlive the VM, whose region gives its chunks back to them.
  tavlo_memory::LargePagePieces pieces(kSmallPieces);
  const ChunkSource chunks = large_page_chunks(pieces);
  VM vm(module, kFrameChunk, Heap::kDefaultFrameBudget, &chunks);
  vm.set_frame_collection(kCollectionStep);
  vm.heap().set_poison_frames(options->poison_frames);
  vm.quickening = options->quicken;
  // Counting runs the plain code one instruction at a time, as the profiler does:
  // the count is of the program's own instructions, whatever quickening would do.
  vm.profiling = options->count_bytecodes;
  std::uint64_t tick = 1;
  // The first tick runs every module body in package order, each a call of its own.
  for (std::uint32_t body : module.module_bodies) {
    if (!finish_run(vm, vm.execute(body, {}, nullptr))) return 1;
  }
  if (!end_tick(vm, *options, tick)) return 1;
  // Later ticks are a game's: short, and the region's chunks serve each in turn.
  vm.set_frame_collection(0);
  for (const CallSpec& call : options->calls) {
    for (unsigned long i = 0; i < call.count; ++i) {
      ++tick;
      if (!finish_run(vm, call_with_defaults(vm, call.name))) return 1;
      if (!end_tick(vm, *options, tick)) return 1;
    }
  }
  if (options->count_bytecodes) {
    std::fprintf(stderr, "bytecodes: %llu\n", static_cast<unsigned long long>(vm.profile.instructions));
  }
  return 0;
}

}  // namespace tavlo_tool
