#pragma once
// One compiled script package running on a real VM whose host is an EngineHost
// over a real Engine with the test delegate: what every binding test stands on.
// Tests spawn entities in the World and hand them to script functions.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/test_delegate.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"
#include "script/binding/tests/test_services.h"
#include "script/front/compiler.h"
#include "script/front/parser.h"
#include "script/vm/tests/value_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script::binding_test {

class Game {
 public:
  // Compiles `source` as the module main, registers its components and runs its body.
  explicit Game(std::string_view source) : source_(source) {
    ParseResult parsed = parse(source_, symbols_, arena_);
    EXPECT_TRUE(parsed.diagnostics.empty()) << source;
    module = compile_package({PackageModule{"main", parsed.module}}, symbols_);
    vm = std::make_unique<VM>(module, kFrameChunk);
    host = std::make_unique<EngineHost>(engine.world, services, *vm, module);
    vm->host = host.get();
    registered = host->register_components(&unsupported);
    host->start_frame(0);
    RunResult body = vm->run();
    EXPECT_TRUE(body.ok()) << body.error.format();
  }

  World& world() { return engine.world; }
  // Builds argument values in the VM's frame region.
  vm_test::ValueBuilder values() { return vm_test::ValueBuilder(*vm); }
  TvEntityId spawn(std::uint8_t layer = 0) { return engine.world.spawn(layer); }
  static Value entity(TvEntityId id) { return Value::entity(script_entity(id)); }

  // Calls main.<function> with the arguments.
  RunResult call(std::string_view function, std::vector<Value> args = {}) {
    return vm->call("main." + std::string(function), args);
  }
  // The error a call raised as "Kind: message", or "ok".
  std::string outcome(std::string_view function, std::vector<Value> args = {}) {
    RunResult result = call(function, std::move(args));
    if (result.ok()) return "ok";
    return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
  }
  // An engine value of the type named, holding a copy of the bytes.
  Value engine_value(std::string_view type, const void* bytes, std::size_t length) {
    EngineObj* value =
        vm->heap().new_engine_value(vm->registry().find(type), static_cast<std::uint32_t>(length), false);
    EXPECT_NE(value, nullptr);
    if (length) std::memcpy(value->data(), bytes, length);
    return Value::object(value);
  }
  template <typename Record>
  Value engine_value(std::string_view type, const Record& record) {
    return engine_value(type, &record, sizeof record);
  }
  // The text of a value as repr gives it.
  std::string repr(const Value& value) { return vm->to_repr(value); }
  // The messages of the World's log lines at one level.
  std::vector<std::string> log_at(TVLogLevel level) {
    std::vector<std::string> messages;
    for (const TvLogLine& line : engine.world.logLines()) {
      if (line.level == level) messages.push_back(line.message);
    }
    return messages;
  }
  // The next frame, as the runtime begins it.
  void next_frame() {
    vm->end_frame();
    host->start_frame(host->frame() + 1);
  }

  static constexpr std::uint64_t kFrameChunk = 1 << 20;

  TestDelegate delegate;
  Engine engine{&delegate};
  TestServices services{engine};
  Module module;
  std::unique_ptr<VM> vm;
  std::unique_ptr<EngineHost> host;
  std::vector<std::string> unsupported;
  bool registered = false;

 private:
  std::string source_;
  SymbolTable symbols_{4096};
  Arena arena_{65536, ArenaGrowth::growable};
};

}  // namespace tavlo_script::binding_test
