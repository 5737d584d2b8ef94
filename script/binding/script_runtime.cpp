// The script runtime: booting over an Engine, the frame's hooks, the error record,
// printed output, the text ids and the frame profiler.

#include "script/binding/script_runtime.h"

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/utf8_cut.h"
#include "script/binding/entity_handles.h"
#include "script/vm/debug_views.h"

namespace tavlo_script {
namespace {

// Whole microseconds, rounded down: 1999 ns gives 1.
std::uint64_t elapsed_us(std::chrono::steady_clock::time_point start) {
  const auto spent = std::chrono::steady_clock::now() - start;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()) / 1000;
}

}  // namespace

TavloScriptRuntime::TavloScriptRuntime(const Module& module) : module_(module) {}

TavloScriptRuntime::~TavloScriptRuntime() { release_vm(); }

// The VM loses its host pointer before it is destroyed, so it holds none during its own teardown.
// The services go last, because the host was built over them. With nothing booted, each step does
// nothing.
void TavloScriptRuntime::release_vm() {
  if (vm_) vm_->host = nullptr;
  vm_.reset();
  host_.reset();
  services_.reset();
}

// Builds in order of need: the services, the VM, then the host that takes both, and last the VM's
// pointer back to its host. A second boot releases the old set first. Text ids survive it, since
// only shutdown clears them.
void TavloScriptRuntime::boot(Engine& engine) {
  engine_ = &engine;
  release_vm();
  services_ = std::make_unique<EngineServicesForEngine>(engine, *this);
  vm_ = std::make_unique<VM>(module_, kRuntimeFrameChunk);
  host_ = std::make_unique<EngineHost>(engine.world, *services_, *vm_, module_);
  vm_->host = host_.get();
  // A new VM knows nothing of a limit set earlier, so it is handed over at each boot; null means
  // no limit.
  vm_->set_stop_check(tick_limit_.on() ? &tick_limit_ : nullptr);
  unsupported_fields_.clear();
  host_->register_components(&unsupported_fields_);
  // Makes the next runFrame run the module bodies again.
  started_ = false;
  clearError();
}

void TavloScriptRuntime::shutdown() {
  release_vm();
  // Ids given out earlier now resolve to an empty text, and new texts are numbered from 1 again.
  strings_.clear();
  started_ = false;
  engine_ = nullptr;
}

void TavloScriptRuntime::reload() {
  if (engine_) {
    // shutdown sets engine_ to null, so the Engine is held here for the boot that follows.
    Engine& engine = *engine_;
    shutdown();
    boot(engine);
  }
  started_ = false;
  clearError();
}

// Returns false before boot and when a script call fails; a failure is recorded and the lines
// printed so far are still flushed. The first successful frame runs the bodies and the load hooks,
// and updates begin with the frame after it.
bool TavloScriptRuntime::runFrame(std::string_view entry, std::uint32_t frame) {
  if (!vm_) return false;
  vm_->output_lines().clear();
  vm_->line_sources().clear();
  // Counters start from zero each frame, so finish_profile reads the numbers of one frame alone.
  if (vm_->profiling) {
    vm_->profile = Profile{};
    vm_->heap().clear_counters();
  }
  frame_start_ = std::chrono::steady_clock::now();
  tick_limit_.start_frame();
  host_->start_frame(frame);

  // Bodies that fail leave started_ false, so the next frame runs them again.
  if (!started_) {
    RunResult bodies = vm_->run();
    if (hook_failed(bodies)) {
      capture_error(bodies);
      flush_output();
      return false;
    }
    // Set before the load hooks run: if those fail, the next frame goes on to the updates and does
    // not repeat the bodies.
    started_ = true;
    hooks_.prepare(*vm_);
    for (const std::string& message : hooks_.plan.messages) host_->warn(message);
    // Fields the World could not take are told once, after the mechanics' messages.
    for (const std::string& field : unsupported_fields_) host_->warn("component field unsupported: " + field);
    RunResult load = hooks_.run_load(*vm_, entry);
    const bool loaded = !hook_failed(load);
    if (!loaded) capture_error(load);
    flush_output();
    return loaded;
  }

  RunResult update = hooks_.run_update(*vm_, entry);
  if (hook_failed(update)) {
    capture_error(update);
    flush_output();
    return false;
  }
  // Only an update that succeeded is profiled; the frame that runs the bodies and load hooks has
  // returned by now.
  if (vm_->profiling) finish_profile(frame);
  flush_output();
  return true;
}

void TavloScriptRuntime::finish_profile(std::uint32_t frame) {
  Profile& profile = vm_->profile;
  const HeapCounters& counters = vm_->heap().counters;
  profile.script_time_us = elapsed_us(frame_start_);
  profile.arena_bytes = vm_->heap().frame_arena().bytes_used();
  profile.escapes = counters.escapes;
  profile.requested_bytes = counters.frame_bytes_requested;
  std::memcpy(profile.frame_bytes_by_kind, counters.frame_bytes_by_kind, sizeof profile.frame_bytes_by_kind);
  profile.native_calls = host_->native_calls();
  // The worst frame is the one with the most instructions, not the longest time. Frame 59 is
  // passed over and frame 60 is the first that can count; on a tie the earlier frame stays.
  if (frame >= kProfileWarmupFrames && profile.instructions > worst_instructions_) {
    worst_instructions_ = profile.instructions;
    worst_profile_ = profile;
  }
}

// Bodies move unless the gate says otherwise: `move` is true before boot, before the first start
// and when the gate fails. The return value tells only whether the gate ran without an error.
bool TavloScriptRuntime::bodiesMove(bool* move) {
  *move = true;
  if (!vm_ || !started_) return true;
  RunResult gate = hooks_.begin_bodies(*vm_);
  const bool ok = !hook_failed(gate);
  if (ok) {
    *move = hooks_.bodies_move;
  } else {
    capture_error(gate);
  }
  flush_output();
  return ok;
}

// Tile hits are handed out before body hits, and the first failing hook ends both. When no hook
// wants the hits present, nothing runs and the result is true.
bool TavloScriptRuntime::runCollisions(GridMapCollisions& hits) {
  if (!vm_ || !started_) return true;
  const bool tiles = !hits.tileHits.empty() && hooks_.wants_tile_hits(*vm_);
  const bool bodies = !hits.bodyHits.empty() && hooks_.wants_body_hits(*vm_);
  if (!tiles && !bodies) return true;
  auto fail = [this](const RunResult& result) {
    capture_error(result);
    flush_output();
    return false;
  };
  RunResult begin = hooks_.begin_collisions(*vm_);
  if (hook_failed(begin)) return fail(begin);
  if (tiles) {
    for (const TvTileHit& hit : hits.tileHits) {
      const Value tile = vm_->make_tile_hit(static_cast<std::int32_t>(hit.row), static_cast<std::int32_t>(hit.column),
                                            static_cast<std::int32_t>(hit.layer));
      // The hit is made in the tick's memory, which the scripts may have spent.
      if (tile.is_nil() && vm_->engine_type(VM::tile_hit) >= 0) {
        // No script call failed here, so a failed result is made by hand and takes the same path
        // as a hook's own error. Without a tile hit type in the VM, the nil goes on to the hook
        // instead.
        RunResult exhausted;
        exhausted.error.kind = RuntimeErrorKind::memory_error;
        exhausted.error.message = kFrameBudgetExhausted;
        return fail(exhausted);
      }
      RunResult result = hooks_.hit_tile(*vm_, Value::entity(script_entity(hit.entity)), tile);
      if (hook_failed(result)) return fail(result);
    }
  }
  if (bodies) {
    for (const TvBodyHit& hit : hits.bodyHits) {
      RunResult result =
          hooks_.hit_body(*vm_, Value::entity(script_entity(hit.entity)), Value::entity(script_entity(hit.other)));
      if (hook_failed(result)) return fail(result);
    }
  }
  flush_output();
  return true;
}

void TavloScriptRuntime::endFrame() {
  if (vm_) vm_->end_frame();
}

void TavloScriptRuntime::clearError() {
  last_error = RuntimeError{};
  std::memset(&error_, 0, sizeof error_);
  has_error_ = false;
}

// Keeps the failure in two forms: last_error whole, and error_ with its texts cut to fit the
// engine's fixed record. A later failure replaces both.
void TavloScriptRuntime::capture_error(const RunResult& result) {
  last_error = result.error;
  std::memset(&error_, 0, sizeof error_);
  tvCopyUtf8Cut(error_.type, runtime_error_name(result.error.kind));
  tvCopyUtf8Cut(error_.message, result.error.message);
  int count = 0;
  for (const TraceFrame& frame : result.error.frames) {
    // Frames past the record's limit are left out of error_ but remain in last_error.
    if (count == kTvExceptionMaxFrames) break;
    TvExceptionFrame& out = error_.frames[count++];
    // A frame's qualified name is its module, a dot and its function.
    tvCopyUtf8Cut(out.function, frame.function);
    tvCopyUtf8Cut(out.file, frame.module);
    out.line = static_cast<std::int32_t>(frame.line);
  }
  error_.frameCount = count;
  has_error_ = true;
}

// Both lists are empty afterwards, so a second call shows no line twice.
void TavloScriptRuntime::flush_output() {
  if (!vm_) return;
  std::vector<std::string>& lines = vm_->output_lines();
  std::vector<VM::OutputSource>& sources = vm_->line_sources();
  if (!lines.empty()) {
    if (output) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line without a matching source entry is still shown, with a default source.
        const VM::OutputSource source = i < sources.size() ? sources[i] : VM::OutputSource{};
        output(output_user, lines[i], vm_->output_module(source.module), source.line);
      }
    } else {
      for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
      }
      std::fflush(stdout);
    }
  }
  lines.clear();
  sources.clear();
}

TvStackFrame TavloScriptRuntime::currentStackFrame() const {
  if (!vm_) return TvStackFrame{};
  const std::vector<FrameDescription> frames = vm_->debug_frames();
  if (frames.empty()) return TvStackFrame{};
  const FrameDescription& innermost = frames.back();
  // Interning changes only the table, which a const caller may still ask to grow.
  auto* self = const_cast<TavloScriptRuntime*>(this);
  TvStackFrame out{};
  // An empty module name stays empty instead of becoming ".py". An empty std::string has non-null
  // data, so it gets an ordinary id and not 0.
  out.file = self->internString(innermost.module.empty() ? std::string() : innermost.module + ".py");
  out.function = self->internString(innermost.function);
  out.line = innermost.line;
  return out;
}

// Equal texts share one id: "a", "b", "a" give 1, 2, 1. Id 0 is kept for a view with null data.
// The search is linear, so its cost grows with the number of distinct texts.
std::uint64_t TavloScriptRuntime::internString(std::string_view text) {
  if (text.data() == nullptr) return 0;
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    if (strings_[i] == text) return i + 1;
  }
  strings_.emplace_back(text);
  return strings_.size();
}

// The pointer holds until shutdown clears the texts, which reload also does.
const char* TavloScriptRuntime::resolveString(std::uint64_t id) {
  if (id == 0 || id > strings_.size()) return "";
  return strings_[id - 1].c_str();
}

std::uint64_t TavloScriptRuntime::componentKey(std::string_view name) {
  if (name.data() == nullptr) return 0;
  return EngineHost::dynamic_key(name);
}

void TavloScriptRuntime::set_tick_limit(double seconds, TickClock clock, void* user) {
  tick_limit_.set(seconds, clock, user);
  // A running VM takes the change at once; otherwise the next boot passes it on.
  if (vm_) vm_->set_stop_check(tick_limit_.on() ? &tick_limit_ : nullptr);
}

// Does nothing before boot. The flag lives in the VM, so it must be set again after a boot or
// reload. Turning it on or off drops the worst frame kept, so read the report first.
void TavloScriptRuntime::set_profiling(bool on) {
  if (!vm_) return;
  vm_->profiling = on;
  worst_profile_ = Profile{};
  worst_instructions_ = 0;
}

std::string TavloScriptRuntime::profile_report() const {
  if (worst_instructions_ == 0) return {};
  return format_profile(worst_profile_);
}

std::vector<std::string> TavloScriptRuntime::unmapped_input() const {
  if (!host_) return {};
  return host_->input_maps().unmapped_inputs;
}

}  // namespace tavlo_script
