#pragma once
// An engine stand-in for interpreter tests: it records the engine calls, reads
// and writes it receives and answers them as a test sets it up.

#include <map>
#include <string>
#include <vector>

#include "script/bridge/host.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

class FakeHost : public Host {
 public:
  struct Call {
    NativeRef ref;
    int row;
    std::string receiver;   // text of the receiver value
    std::string arguments;  // texts of the positional values, then name=value, joined by ", "
  };

  VM* vm = nullptr;  // renders the texts above; set it before calls are made
  std::vector<Call> calls;
  Value call_result;
  bool refuse = false;
  std::string refusal;
  bool value_error = false;
  std::map<int, Value> values;  // engine values by row; a missing row is refused
  std::vector<std::pair<int, std::string>> writes;
  std::vector<std::string> warnings;
  int collection_size = -1;  // what native_count answers; below 0 it refuses
  std::vector<NativeRef> counted;

  void warn(std::string_view text) override { warnings.emplace_back(text); }
  bool call_native(NativeRef ref, int row, const NativeArgs& args, Value* out, std::string* error) override {
    std::string text;
    for (std::uint32_t i = 0; i < args.positional_count; ++i) {
      if (!text.empty()) text += ", ";
      text += vm->to_repr(args.positional[i]);
    }
    for (std::uint32_t i = 0; i < args.keyword_count; ++i) {
      if (!text.empty()) text += ", ";
      text += std::string(args.keyword_names[i]) + "=" + vm->to_repr(args.keyword_values[i]);
    }
    calls.push_back(Call{ref, row, vm->to_repr(args.self), text});
    if (refuse) {
      *error = refusal;
      return false;
    }
    *out = call_result;
    return true;
  }
  bool take_value_error() override {
    bool was = value_error;
    value_error = false;
    return was;
  }
  bool read_native(NativeRef, int row, Value* out, std::string* error) override {
    auto it = values.find(row);
    if (it == values.end()) {
      *error = refusal;
      return false;
    }
    *out = it->second;
    return true;
  }
  bool write_native(NativeRef, int row, Value value, std::string* error) override {
    if (refuse) {
      *error = refusal;
      return false;
    }
    writes.emplace_back(row, vm->to_repr(value));
    return true;
  }

  void error_for_entity(EntityId, std::string_view) override {}
  bool alive(EntityId) override { return true; }
  bool has_component(EntityId, std::uint16_t) override { return false; }
  bool get_field(EntityId, std::uint16_t, std::uint8_t, Value*) override { return false; }
  bool set_field(EntityId, std::uint16_t, std::uint8_t, Value) override { return false; }
  bool declare_dynamic(EntityId, std::string_view, Value, std::string*) override { return false; }
  bool has_dynamic(EntityId, std::string_view) override { return false; }
  bool marker_value(EntityId, std::string_view, bool*) override { return false; }
  bool get_dynamic(EntityId, std::string_view, std::string_view, Value*) override { return false; }
  bool set_dynamic(EntityId, std::string_view, std::string_view, Value) override { return false; }
  bool get_attr(EntityId, std::string_view, Value*) override { return false; }
  bool set_attr(EntityId, std::string_view, Value) override { return false; }
  bool take_error(std::string*) override { return false; }
  bool native_count(NativeRef ref, int* out) override {
    counted.push_back(ref);
    if (collection_size < 0) return false;
    *out = collection_size;
    return true;
  }
};

}  // namespace tavlo_script::vm_test
