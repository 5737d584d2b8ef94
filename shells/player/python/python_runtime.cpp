// Booting, the per-frame hook calls and error reporting of the Python runtime.
#include "shells/player/python/python_runtime.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/compiled_scripts.h"
#include "engine/component_store.h"
#include "engine/engine.h"
#include "engine/utf8_cut.h"
#include "platform/python/guarded_call.h"
#include "platform/python/innermost_frame.h"
#include "platform/python/interpreter_boot.h"
#include "platform/python/run_watch.h"
#include "platform/python/standard_output.h"
#include "platform/python/traceback_frames.h"
#include "shells/player/python/component_views.h"
#include "shells/player/python/entity_object.h"
#include "shells/player/python/exception_record.h"
#include "shells/player/python/game_modules.h"
#include "shells/player/python/input_objects.h"
#include "shells/player/python/random_object.h"

using tavlo_python::PyRef;

namespace {

// The language level the bindings follow, printed at every boot as games expect it.
constexpr int kBytecodeVersion = 6;
constexpr unsigned kFeatureArch = 0;
constexpr int kObjectRepresentation = 0;
constexpr int kLongIntegers = 0;
constexpr int kFloatImplementation = 1;
// 63 bits with the sign give the range -2^62 to 2^62 - 1, the same limits smallIntArgument
// enforces, so the two must change together.
constexpr long kSmallIntBits = 63;

void printBuildLines() {
  std::printf("MPY_VERSION = %d\n", kBytecodeVersion);
  std::printf("MPY_FEATURE_ARCH = 0x%08x\n", kFeatureArch);
  std::printf("MICROPY_OBJ_REPR = %d\n", kObjectRepresentation);
  std::printf("MICROPY_LONGINT_IMPL = %d\n", kLongIntegers);
  std::printf("MICROPY_FLOAT_IMPL = %d\n", kFloatImplementation);
  std::printf("MP_SMALL_INT_BITS = %ld\n", kSmallIntBits);
}

TvException runtimeError(std::string_view message) {
  TvException error;
  // Clearing the whole record first leaves the fields not written below as zero instead of stack
  // garbage.
  std::memset(&error, 0, sizeof error);
  tvCopyUtf8Cut(error.type, "RuntimeError");
  tvCopyUtf8Cut(error.message, message);
  return error;
}

}  // namespace

// The limit is set once here; its clock is restarted by watched at each frame.
PythonRuntime::PythonRuntime() { tickLimit_.set(kPlayTickLimitSeconds, nullptr, nullptr); }

void PythonRuntime::boot(Engine&) {
  printBuildLines();
  // Dropping both references makes the next runFrame import the main module afresh instead of
  // calling update on the one from an earlier boot.
  entry_ = PyRef();
  modules_ = PyRef();
  clearError();
  // Each game draws from the start state, as the same game does in Tavlo Script.
  resetRandomGenerator();
  std::string reason;
  if (!tavlo_python::startInterpreter(&reason)) {
    // This error is recorded by hand because fail builds and formats Python exceptions, which
    // needs a started interpreter.
    error_ = runtimeError(reason);
    hasError_ = true;
    std::printf("%s\n", reason.c_str());
  } else if (!tavlo_python::installStandardOutput() || !startInputObjects() || !(modules_ = makeGameModules())) {
    fail(tavlo_python::takeException());
  }
  // The input objects start with the runtime.
  std::puts("tv_input_start");
  std::fflush(stdout);
}

template <typename Run>
bool PythonRuntime::watched(bool tickStarts, Run run) {
  // A frame restarts the clock and a collision pass doesn't, so both share one time allowance.
  if (tickStarts) tickLimit_.start_frame();
  tavlo_python::beginWatchedRun(&PythonRuntime::tickLimitReached, this);
  const bool ran = run();
  std::string message;
  // If the run itself failed, its error is already recorded and stands. The line below handles the
  // remaining case, where a stop message was given yet the run reports success, for instance when
  // game code caught the exception; it still counts as a failure.
  if (!tavlo_python::endWatchedRun(&message) || !ran) return ran;
  return fail(PyRef(PyObject_CallFunction(PyExc_RuntimeError, "s", message.c_str())));
}

bool PythonRuntime::tickLimitReached(void* runtime, std::string* message) {
  // The void pointer is the `this` that watched passed to beginWatchedRun, so the cast back is
  // exact.
  return static_cast<PythonRuntime*>(runtime)->tickLimit_.should_stop(message);
}

bool PythonRuntime::runFrame(std::string_view mainModule, std::uint32_t frame) {
  // Reset here and not in runCollisions, so goneWarningDue answers true at most once for a frame
  // and its collision hooks together.
  goneWarned_ = false;
  return watched(true, [&] { return runFrameCode(mainModule, frame); });
}

bool PythonRuntime::runCollisions(GridMapCollisions& collisions) {
  // The tick's collision hooks count against the time its frame began with.
  return watched(false, [&] { return runCollisionCode(collisions); });
}

bool PythonRuntime::runFrameCode(std::string_view mainModule, std::uint32_t frame) {
  // modules_ is null when boot failed, and boot has then already recorded the reason.
  if (!modules_) return false;
  if (entry_) return callHook("update");
  // A failed import leaves entry_ null, so the next frame tries the import again.
  entry_ = importGameModule(modules_.get(), mainModule);
  if (!entry_) return fail(tavlo_python::takeException());
  // The importing call never runs update; that begins with the next one. start runs only when the
  // import happens at frame 0, so a module first loaded at frame 12 goes straight to update on the
  // following call.
  return frame != 0 || callHook("start");
}

bool PythonRuntime::callHook(const char* name) {
  PyRef raised;
  PyRef hook = tavlo_python::optionalAttribute(entry_.get(), name, &raised);
  // raised separates a lookup that threw from a hook that isn't there. A missing hook is no error,
  // since games may leave out the ones they don't need.
  if (raised) return fail(std::move(raised));
  if (!hook) return true;
  if (!PyCallable_Check(hook.get())) {
    PyErr_Format(PyExc_TypeError, "'%s' object isn't callable", Py_TYPE(hook.get())->tp_name);
    return fail(tavlo_python::takeException());
  }
  PyRef result = tavlo_python::callWithoutArguments(hook.get(), &raised);
  return result ? true : fail(std::move(raised));
}

// Reports an exception to the output and to error_, and always returns false so callers can return
// its result directly.
bool PythonRuntime::fail(PyRef exception) {
  if (!exception) exception = PyRef(PyObject_CallFunction(PyExc_RuntimeError, "s", "an error was lost"));
  // Making the replacement exception may itself fail and leave an error pending; this clears it,
  // and the else branch below then records the loss without any Python object.
  PyErr_Clear();
  if (exception) {
    const std::string traceback = tavlo_python::formatTraceback(exception.get());
    std::fwrite(traceback.data(), 1, traceback.size(), stdout);
    std::fflush(stdout);
    error_ = pythonExceptionRecord(exception.get());
  } else {
    error_ = runtimeError("an error was lost");
  }
  hasError_ = true;
  return false;
}

bool PythonRuntime::goneWarningDue() {
  // The first call after a reset returns true and later ones false until runFrame resets the flag.
  const bool due = !goneWarned_;
  goneWarned_ = true;
  return due;
}

bool PythonRuntime::bodiesMove(bool* move) {
  *move = true;
  return true;
}

bool PythonRuntime::runCollisionCode(GridMapCollisions& collisions) {
  // Before the main module is imported there are no hooks to call, which counts as success.
  if (!entry_) return true;
  // One set of argument objects per hook, refilled for every hit: a hook that keeps
  // an argument sees it change with the next hit.
  PyRef raised;
  PyRef onTile = tavlo_python::optionalAttribute(entry_.get(), "on_hit_tile", &raised);
  if (raised) return fail(std::move(raised));
  if (onTile) {
    PyRef entity = newEntity(TvEntityId{});
    PyRef collision = newTileCollision();
    if (!entity || !collision) return fail(tavlo_python::takeException());
    // Every tile hit is delivered before the first body hit. A hook that fails ends the whole
    // pass, so the remaining hits of both kinds are dropped.
    for (const TvTileHit& hit : collisions.tileHits) {
      setEntityId(entity.get(), hit.entity);
      setTileCollision(collision.get(), static_cast<std::int32_t>(hit.row), static_cast<std::int32_t>(hit.column),
                       static_cast<std::int32_t>(hit.layer));
      if (!callHookWith(onTile.get(), entity.get(), collision.get())) return false;
    }
  }
  PyRef onBody = tavlo_python::optionalAttribute(entry_.get(), "on_hit_body", &raised);
  if (raised) return fail(std::move(raised));
  if (onBody) {
    PyRef moving = newEntity(TvEntityId{});
    PyRef other = newEntity(TvEntityId{});
    if (!moving || !other) return fail(tavlo_python::takeException());
    for (const TvBodyHit& hit : collisions.bodyHits) {
      setEntityId(moving.get(), hit.entity);
      setEntityId(other.get(), hit.other);
      if (!callHookWith(onBody.get(), moving.get(), other.get())) return false;
    }
  }
  return true;
}

bool PythonRuntime::callHookWith(PyObject* hook, PyObject* first, PyObject* second) {
  // The closing null marks the end of the argument list. What the hook returns is dropped; only a
  // null result, meaning it raised, matters.
  PyRef result(PyObject_CallFunctionObjArgs(hook, first, second, nullptr));
  return result ? true : fail(tavlo_python::takeException());
}

void PythonRuntime::clearError() {
  std::memset(&error_, 0, sizeof error_);
  hasError_ = false;
}

TvStackFrame PythonRuntime::currentStackFrame() const {
  const std::optional<tavlo_python::PythonFrame> frame = tavlo_python::innermostFrame();
  if (!frame) return {};
  // The record's line is unsigned, so a negative line number is stored as 0 instead of wrapping to
  // a huge one.
  return {names_.intern(frame->file), names_.intern(frame->function),
          static_cast<std::uint64_t>(frame->line < 0 ? 0 : frame->line)};
}

std::uint64_t PythonRuntime::componentKey(std::string_view name) { return tvComponentKey(name); }

std::shared_ptr<ScriptRuntime> makePythonRuntime() { return std::make_shared<PythonRuntime>(); }
