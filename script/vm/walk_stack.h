#pragma once
// A last-in first-out work list with a few entries inline, for walks over nested
// script values that must not recurse on the native stack: the common shallow case
// never touches the process allocator, deep structures spill into a vector.

#include <cstddef>
#include <vector>

namespace tavlo_script::detail {

template <typename T, std::size_t kInline = 16>
class WalkStack {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  void push(const T& item) {
    if (size_ < kInline) {
      inline_[size_] = item;
    } else {
      spill_.push_back(item);
    }
    ++size_;
  }

  T& top() { return size_ <= kInline ? inline_[size_ - 1] : spill_.back(); }

  void pop() {
    if (size_ > kInline) spill_.pop_back();
    --size_;
  }

 private:
  T inline_[kInline];
  std::vector<T> spill_;
  std::size_t size_ = 0;
};

}  // namespace tavlo_script::detail
