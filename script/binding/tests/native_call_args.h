#pragma once
// The arguments of one native call, held for a test: positional values and
// named keyword values, handed to a native as the VM would hand them.

#include <string_view>
#include <utility>
#include <vector>

#include "script/bridge/native_call.h"

namespace tavlo_script::binding_test {

class CallArgs {
 public:
  using Keywords = std::vector<std::pair<std::string_view, Value>>;

  explicit CallArgs(std::vector<Value> positional = {}, const Keywords& keywords = {})
      : positional_(std::move(positional)) {
    for (const auto& [name, value] : keywords) {
      names_.push_back(name);
      values_.push_back(value);
    }
    args_.positional = positional_.data();
    args_.positional_count = static_cast<std::uint32_t>(positional_.size());
    args_.keyword_names = names_.data();
    args_.keyword_values = values_.data();
    args_.keyword_count = static_cast<std::uint32_t>(names_.size());
  }
  CallArgs(const CallArgs&) = delete;
  CallArgs& operator=(const CallArgs&) = delete;

  operator const NativeArgs&() const { return args_; }

 private:
  std::vector<Value> positional_;
  std::vector<std::string_view> names_;
  std::vector<Value> values_;
  NativeArgs args_;
};

}  // namespace tavlo_script::binding_test
