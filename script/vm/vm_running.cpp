// Starting script code from outside the interpreter: module bodies, functions by
// name, function values, and the frames and errors that go with them.

#include "script/vm/vm_library.h"


namespace tavlo_script {

namespace {

// Compares addresses, not names or contents, so proto must refer to an element of
// module.functions; a copy of a module body would give false. Body indices past the end of the
// table are skipped rather than read.
bool is_module_body(const Module& module, const FunctionProto& proto) {
  for (std::uint32_t body : module.module_bodies) {
    if (body < module.functions.size() && &module.functions[body] == &proto) return true;
  }
  return false;
}

RunResult failed_run(RuntimeErrorKind kind, std::string message) {
  RunResult result;
  result.error.kind = kind;
  result.error.message = std::move(message);
  return result;
}

}  // namespace

// Runs the bodies in the order the module lists them and quits at the first error, so later bodies
// do not start. What comes back is the result of the last body run, or a default result when there
// are none.
RunResult VM::run() {
  RunResult result;
  for (std::uint32_t body : module_.module_bodies) {
    result = execute(body, {}, nullptr);
    if (result.error.failed()) break;
  }
  return result;
}

RunResult VM::call(std::string_view name, std::span<const Value> args) {
  FunctionObj* function = as_function(global(name));
  if (!function) return failed_run(RuntimeErrorKind::name_error, std::string(name) + " is not a function");
  // The function object goes along, so a global that holds a closure (a hook made
  // by another function) still finds its captured values.
  return execute(function->proto, args, function);
}

// Shared by run, call and call_value, and can be entered while other frames are live. Too few
// arguments are refused here without looking at defaults; call_value gets those filled in by
// binding first. Surplus arguments pass this check and are dropped in open_frame.
RunResult VM::execute(std::uint32_t function, std::span<const Value> args, FunctionObj* function_object) {
  if (function >= module_.functions.size()) return failed_run(RuntimeErrorKind::name_error, "no such function");
  if (frames_.size() >= kMaxFrames) {
    return failed_run(RuntimeErrorKind::recursion_error, "maximum call depth exceeded");
  }
  if (args.size() < module_.functions[function].param_count) {
    return failed_run(RuntimeErrorKind::argument_mismatch, "missing arguments");
  }

  // These three marks must be taken before open_frame grows anything. With two frames already
  // live, base is 2, which is also the index the new frame gets.
  auto base = static_cast<std::uint32_t>(frames_.size());
  std::size_t stack_at_entry = stack_.size();
  std::size_t locals_at_entry = locals_.size();
  open_frame(function, args.data(), static_cast<std::uint32_t>(args.size()));
  // open_frame pushes the frame with a null closure, so the function object has to be set before
  // dispatch starts running the code.
  frames_.back().closure = function_object;
  RunResult result = dispatch(base);

  // Only the outermost call flushes; a nested one has a base above 0 and leaves the output
  // pending. This comes before the error check, so output from a failed run is flushed too.
  if (base == 0) flush_pending_output();
  if (result.error.failed() || result.stopped) {
    // Nothing of the failed call may linger for the next one to trip over.
    if (frames_.size() > base) frames_.resize(base);
    // push_frame adds one entry here for each frame while profiling, so the same base cuts both
    // stacks.
    if (profiling && profile_stack_.size() > base) profile_stack_.resize(base);
    if (stack_.size() > stack_at_entry) stack_.resize(stack_at_entry);
    if (locals_.size() > locals_at_entry) locals_.resize(locals_at_entry);
  }
  return result;
}

// Both out and error may be null. On failure out is left as it was, and the reason goes to error
// if there is one.
bool VM::call_value(const Value& callee, std::span<const Value> args, Value* out, RuntimeError* error) {
  FunctionObj* function = as_function(callee);
  auto refuse = [error](RuntimeErrorKind kind, std::string message) {
    if (error) {
      *error = RuntimeError{};
      error->kind = kind;
      error->message = std::move(message);
    }
    return false;
  };
  if (!function) {
    return refuse(RuntimeErrorKind::not_callable, object_of(callee, ObjectKind::builtin)
                                                      ? "a builtin cannot be used as a key yet; wrap it in a lambda"
                                                      : "key must be a function");
  }
  if (function->proto >= module_.functions.size()) return refuse(RuntimeErrorKind::name_error, "no such function");
  // The count is narrowed to 32 bits for bind_arguments below; a larger one would wrap to a wrong
  // small number.
  if (args.size() > UINT32_MAX) return refuse(RuntimeErrorKind::argument_mismatch, "too many arguments");
  // Bound exactly as a call instruction would bind them, so a key function sees
  // its defaults and a missing argument is nil, not an error.
  std::vector<Value> bound(module_.functions[function->proto].param_count);
  Failure failure;
  if (!bind_arguments(*function, args.data(), static_cast<std::uint32_t>(args.size()), nullptr, nullptr, 0,
                      bound.data(), &failure)) {
    return refuse(failure.kind, std::move(failure.message));
  }
  // bound holds exactly param_count values, so the missing-argument check in execute passes even
  // when the caller gave fewer.
  RunResult result = execute(function->proto, bound, function);
  if (result.error.failed()) {
    if (error) *error = std::move(result.error);
    return false;
  }
  if (out) *out = result.value;
  return true;
}

// The caller must have checked the function index. With locals_ at size 10, local_count 5,
// param_count 2 and three arguments, locals_ grows to 15, slots 10 and 11 take the first two
// arguments and the third is ignored.
bool VM::open_frame(std::uint32_t function, const Value* args, std::uint32_t count) {
  const FunctionProto& proto = module_.functions[function];
  auto locals_base = static_cast<std::uint32_t>(locals_.size());
  locals_.resize(locals_base + proto.local_count);
  std::uint32_t given = count < proto.param_count ? count : proto.param_count;
  for (std::uint32_t i = 0; i < given; ++i) locals_[locals_base + i] = args[i];
  push_frame(proto, locals_base, static_cast<std::uint32_t>(stack_.size()), nullptr);
  return true;
}

void VM::push_frame(const FunctionProto& proto, std::uint32_t locals_base, std::uint32_t stack_base,
                    FunctionObj* closure) {
  // Every frame runs a function of the module, from one of the copies the VM made.
  const auto function = static_cast<std::size_t>(&proto - module_.functions.data());
  const std::vector<std::uint8_t>& quick = quick_code_[function];
  const bool quick_copy = quickening && !quick.empty();
  // Room for the deepest stack the verifier measured: the interpreter's pushes
  // do not check it (plain code checks before each instruction instead).
  stack_.ensure_room(std::size_t{stack_base} + proto.max_stack);
  // The frame keeps a raw pointer into the chosen code vector, so that vector must not be
  // reallocated while the frame is live.
  frames_.push_back(Frame{&proto, 0, 0, locals_base, stack_base, closure,
                          quick_copy ? quick.data() : plain_code_[function].data(), quick_copy});
  if (profiling) {
    std::string_view name = name_text(proto.name);
    std::uint32_t record = 0;
    while (record < profile.functions.size() && profile.functions[record].name != name) ++record;
    // Records are matched by name, so functions with the same name share one. A new record lands
    // at the index the search stopped on, and profile_stack_ stores that index, which stays valid
    // when the vector grows.
    if (record == profile.functions.size()) profile.functions.push_back(ProfileFunction{std::string(name), 0, 0});
    ++profile.functions[record].calls;
    ++profile.calls;
    profile_stack_.push_back(record);
  }
}

// Walks the live frames from innermost to outermost, so it has to run before execute cuts them
// away.
void VM::build_error(RuntimeError& error, RuntimeErrorKind kind, std::string message) const {
  error.kind = kind;
  error.message = std::move(message);
  error.frames.clear();
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
    const FunctionProto& proto = *frame->proto;
    TraceFrame trace;
    trace.function = is_module_body(module_, proto) ? kModuleBodyName : name_text(proto.name);
    trace.module = name_text(proto.module);
    LineEntry position = position_for_offset(proto, frame->instruction_start);
    trace.line = position.line;
    trace.column = position.column;
    for (std::uint32_t slot = 0; slot < proto.local_count; ++slot) {
      std::string_view name = slot < proto.local_names.size() ? name_text(proto.local_names[slot]) : "?";
      if (name == "<temp>") continue;
      std::size_t index = std::size_t{frame->locals_base} + slot;
      // A slot is relative to its frame: slot 3 with locals_base 10 reads locals_[13]. The bounds
      // test keeps a trace from reading past the end.
      trace.locals.emplace_back(std::string(name), index < locals_.size() ? to_string(locals_[index]) : "None");
    }
    error.frames.push_back(std::move(trace));
  }
}

void VM::warn(std::string_view text) {
  if (!host) return;
  std::string message(text);
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) {
    if (!frame->proto) continue;
    message += "\n  in ";
    message += is_module_body(module_, *frame->proto) ? kModuleBodyName : name_text(frame->proto->name);
    message += ", line ";
    message += std::to_string(position_for_offset(*frame->proto, frame->instruction_start).line);
  }
  host->warn(message);
}

}  // namespace tavlo_script
