#pragma once
// What the sound and music tests stand on: a Game whose Engine resolves asset
// names through a fake runtime that interns the same names as the services, and
// native call arguments built by hand.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/fake_script_runtime.h"
#include "script/binding/tests/game_fixture.h"

namespace tavlo_script::binding_test {

class AudioGame {
 public:
  explicit AudioGame(std::string_view source = "") : game(source) {
    game.engine.setScriptRuntime(&runtime);
    tv_current_engine = &game.engine;
  }

  // The id of a name, the same for the script side and for the Engine's asset lookups.
  std::uint64_t name(std::string_view text) {
    const std::uint64_t id = game.services.intern(text);
    EXPECT_EQ(runtime.internString(text), id) << text;
    return id;
  }
  void file(const std::string& name, std::vector<std::uint8_t> bytes) { game.delegate.files[name] = std::move(bytes); }

  // Declared first: the Engine shuts its runtime down when it is destroyed.
  FakeScriptRuntime runtime;
  Game game;
};

// The positional and keyword arguments of one native call.
class CallArguments {
 public:
  CallArguments& arg(Value value) {
    positional_.push_back(value);
    return *this;
  }
  CallArguments& keyword(std::string_view name, Value value) {
    names_.push_back(name);
    values_.push_back(value);
    return *this;
  }
  NativeArgs args() const {
    NativeArgs args;
    args.positional = positional_.data();
    args.positional_count = static_cast<std::uint32_t>(positional_.size());
    args.keyword_names = names_.data();
    args.keyword_values = values_.data();
    args.keyword_count = static_cast<std::uint32_t>(names_.size());
    return args;
  }

 private:
  std::vector<Value> positional_;
  std::vector<std::string_view> names_;
  std::vector<Value> values_;
};

// The record an engine value made by a constructor holds.
template <typename Record>
Record record_of(const Value& value) {
  Record record{};
  const auto* object = static_cast<const EngineObj*>(object_of(value, ObjectKind::engine));
  EXPECT_NE(object, nullptr);
  if (!object) return record;
  EXPECT_EQ(object->length, sizeof(Record));
  std::memcpy(&record, object->data(), std::min<std::size_t>(object->length, sizeof(Record)));
  return record;
}

}  // namespace tavlo_script::binding_test
