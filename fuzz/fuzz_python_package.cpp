// Any text as a Python game package: cut at "\n#---\n" into "main.py", "helper.py",
// "pkg/__init__.py" and "pkg/mod.py", then three ticks of an Engine on the player's
// Python runtime. Every line of game code counts, and a tick stops after its
// budget of lines. The runtime must never crash, and an error it reports must be
// a well-formed record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "platform/python/python_api.h"
#include "script/values/utf8_form.h"
#include "shells/player/python/python_runtime.h"

namespace {

constexpr const char* kFileNames[] = {"main.py", "helper.py", "pkg/__init__.py", "pkg/mod.py"};
constexpr std::string_view kCut = "\n#---\n";
constexpr int kTicks = 3;
// Line events one tick may take before it is stopped.
constexpr int kLinesPerTick = 20000;

int linesLeft = 0;

int countLines(PyObject*, PyFrameObject*, int event, PyObject*) {
  if (event != PyTrace_LINE || --linesLeft >= 0) return 0;
  PyErr_SetString(PyExc_RuntimeError, "the fuzz tick's line budget is spent");
  return -1;
}

void checkText(const char* text, std::size_t capacity) {
  const void* end = std::memchr(text, '\0', capacity);
  if (!end) std::abort();
  const std::string_view view(text, static_cast<std::size_t>(static_cast<const char*>(end) - text));
  if (!tavlo_script::is_well_formed_utf8(view)) std::abort();
}

void checkRecord(const TvException& error) {
  checkText(error.type, sizeof error.type);
  if (error.type[0] == '\0') std::abort();
  checkText(error.message, sizeof error.message);
  if (error.frameCount < 0 || error.frameCount > kTvExceptionMaxFrames) std::abort();
  for (int i = 0; i < error.frameCount; ++i) {
    checkText(error.frames[i].file, sizeof error.frames[i].file);
    checkText(error.frames[i].function, sizeof error.frames[i].function);
  }
  if (error.hasLocation > 1) std::abort();
  checkText(error.file, sizeof error.file);
  checkText(error.sourceLine, sizeof error.sourceLine);
}

}  // namespace

// A game that asks for more memory than there is gets MemoryError, as in the player.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Games print; the fuzzer's own report is on stderr.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TestDelegate delegate;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : kFileNames) {
    const std::size_t cut = rest.find(kCut);
    const std::string_view text = rest.substr(0, cut);
    delegate.files[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kCut.size());
  }
  PythonRuntime runtime;
  Engine engine(&delegate);
  engine.setScriptRuntime(&runtime);
  engine.start();
  PyEval_SetTrace(countLines, nullptr);
  const TvInputData input{};
  for (int tick = 0; tick < kTicks && !engine.hasError; ++tick) {
    linesLeft = kLinesPerTick;
    engine.update(input, nullptr);
  }
  PyEval_SetTrace(nullptr, nullptr);
  if (engine.hasError) checkRecord(engine.error);
  if (delegate.openAssets != 0) std::abort();
  return 0;
}
