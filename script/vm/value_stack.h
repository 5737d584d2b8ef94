#pragma once
// The operand stack of the interpreter, and the stack of locals: a growable
// array of values whose top the interpreter loop may hold in a register while it
// runs (top_pointer and set_top_pointer), handing it back before any other code
// looks at the stack. Growing it moves the values, as a vector's growth would;
// resizing is in line, since every call and return resizes the locals.

#include <algorithm>
#include <cstddef>
#include <memory>

#include "script/values/value.h"

namespace tavlo_script {

class ValueStack {
 public:
  std::size_t size() const { return top_; }
  bool empty() const { return top_ == 0; }
  Value* data() { return values_.get(); }
  const Value* data() const { return values_.get(); }
  Value* begin() { return values_.get(); }
  Value* end() { return values_.get() + top_; }
  Value& back() { return values_[top_ - 1]; }
  Value& operator[](std::size_t i) { return values_[i]; }
  const Value& operator[](std::size_t i) const { return values_[i]; }

  // By value: the pushed value may live in the stack itself.
  [[gnu::always_inline]] void push_back(Value v) {
    if (top_ == capacity_) [[unlikely]] reserve(top_ + 1);
    values_[top_++] = v;
  }
  void pop_back() { --top_; }
  // n more slots, left as they were: the caller writes every one of them.
  [[gnu::always_inline]] Value* extend(std::size_t n) {
    if (top_ + n > capacity_) [[unlikely]] reserve(top_ + n);
    Value* first = values_.get() + top_;
    top_ += n;
    return first;
  }
  // Down to n values, n at most the size.
  void shrink_to(std::size_t n) { top_ = n; }
  // New slots are nil.
  [[gnu::always_inline]] void resize(std::size_t n) {
    if (n > capacity_) [[unlikely]] reserve(n);
    for (std::size_t i = top_; i < n; ++i) values_[i] = Value{};
    top_ = n;
  }
  void append(const Value* first, const Value* last) {
    std::size_t n = static_cast<std::size_t>(last - first);
    if (top_ + n > capacity_) {
      // The source may be part of this stack.
      std::unique_ptr<Value[]> copy(new Value[n]);
      std::copy(first, last, copy.get());
      reserve(top_ + n);
      std::copy(copy.get(), copy.get() + n, values_.get() + top_);
    } else {
      std::copy(first, last, values_.get() + top_);
    }
    top_ += n;
  }
  // Room for n values in all, growing only when it lacks it.
  [[gnu::always_inline]] void ensure_room(std::size_t n) {
    if (n > capacity_) [[unlikely]] reserve(n);
  }
  // Room for at least n values, at least doubling, so pushes stay cheap.
  [[gnu::noinline]] void reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::size_t capacity = capacity_ * 2 > n ? capacity_ * 2 : n;
    std::unique_ptr<Value[]> grown(new Value[capacity]);
    std::copy(values_.get(), values_.get() + top_, grown.get());
    values_ = std::move(grown);
    capacity_ = capacity;
  }
  std::size_t capacity() const { return capacity_; }

  Value* top_pointer() { return values_.get() + top_; }
  void set_top_pointer(Value* top) { top_ = static_cast<std::size_t>(top - values_.get()); }
  Value* limit_pointer() { return values_.get() + capacity_; }

 private:
  std::unique_ptr<Value[]> values_;
  std::size_t top_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace tavlo_script
