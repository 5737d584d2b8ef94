// The fake runtime's call log, failures and interned strings.
#include "engine/testing/fake_script_runtime.h"

#include <cstring>

#include "engine/component_store.h"
#include "engine/utf8_cut.h"

// Zeroing the whole record first gives the bytes that the two copies do not write a fixed value.
TvException makeTestException(std::string_view type, std::string_view message) {
  TvException exception;
  std::memset(&exception, 0, sizeof exception);
  tvCopyUtf8Cut(exception.type, type);
  tvCopyUtf8Cut(exception.message, message);
  return exception;
}

void FakeScriptRuntime::boot(Engine& engine) {
  bootedWith = &engine;
  calls.push_back("boot");
}

// Turns an optional failure into the runtime's success flag, holding the exception for later.
// Without a failure it returns true and leaves an error held earlier in place.
bool FakeScriptRuntime::fail(const std::optional<TvException>& failure) {
  if (!failure) return true;
  held_ = *failure;
  hasError_ = true;
  return false;
}

bool FakeScriptRuntime::runFrame(std::string_view mainModule, std::uint32_t frame) {
  // Logged before the callback runs, so a failing frame appears in the log too, for example as
  // "runFrame main 3".
  calls.push_back("runFrame " + std::string(mainModule) + " " + std::to_string(frame));
  return onFrame ? fail(onFrame(frame)) : true;
}

bool FakeScriptRuntime::bodiesMove(bool* move) {
  calls.push_back("bodiesMove");
  *move = gate;
  // The gate has been handed out by now, even when this reports a failure.
  return fail(gateFailure);
}

bool FakeScriptRuntime::runCollisions(GridMapCollisions& collisions) {
  calls.push_back("runCollisions");
  return onCollisions ? fail(onCollisions(collisions)) : true;
}

std::uint64_t FakeScriptRuntime::internString(std::string_view text) {
  // Ids count from 1, which leaves 0 free to mean no string. The first text gets 1 and sits at
  // index 0; a repeated text gets its earlier id.
  auto [it, added] = ids_.try_emplace(std::string(text), strings_.size() + 1);
  if (added) strings_.emplace_back(text);
  return it->second;
}

const char* FakeScriptRuntime::resolveString(std::uint64_t id) {
  // An id that was never given out resolves to an empty string rather than reading outside the
  // list.
  if (id == 0 || id > strings_.size()) return "";
  return strings_[id - 1].c_str();
}

std::uint64_t FakeScriptRuntime::componentKey(std::string_view name) { return tvComponentKey(name); }
