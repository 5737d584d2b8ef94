#pragma once
// A small open-addressed map keyed by object address, for walks that must remember
// the objects they have met (escape's copies, the heap check's counts). Clearing
// after a large walk gives the memory back, so the next small walk stays cheap.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavlo_script::detail {

template <typename V>
class PointerMap {
 public:
  PointerMap() { resize(kInitialSlots); }

  std::size_t size() const { return size_; }

  V* find(const void* key) {
    if (size_ == 0) return nullptr;
    for (std::size_t slot = start(key);; slot = (slot + 1) & mask_) {
      if (keys_[slot] == key) return &values_[slot];
      if (keys_[slot] == nullptr) return nullptr;
    }
  }

  // Inserts or overwrites; the key must not be null.
  V& put(const void* key, const V& value) {
    if ((size_ + 1) * 2 > keys_.size()) grow();
    std::size_t slot = start(key);
    while (keys_[slot] != nullptr && keys_[slot] != key) slot = (slot + 1) & mask_;
    if (keys_[slot] == nullptr) {
      keys_[slot] = key;
      ++size_;
    }
    values_[slot] = value;
    return values_[slot];
  }

  void clear() {
    if (size_ == 0) return;
    if (keys_.size() > kInitialSlots * 16) {
      resize(kInitialSlots);
    } else {
      std::fill(keys_.begin(), keys_.end(), nullptr);
    }
    size_ = 0;
  }

  template <typename F>
  void for_each(F&& visit) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] != nullptr) visit(keys_[i], values_[i]);
    }
  }

 private:
  static constexpr std::size_t kInitialSlots = 64;

  std::size_t start(const void* key) const {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
  }

  void resize(std::size_t slots) {
    keys_.assign(slots, nullptr);
    values_.assign(slots, V{});
    mask_ = slots - 1;
  }

  void grow() {
    std::vector<const void*> old_keys = std::move(keys_);
    std::vector<V> old_values = std::move(values_);
    resize(old_keys.size() * 2);
    size_ = 0;
    for (std::size_t i = 0; i < old_keys.size(); ++i) {
      if (old_keys[i] != nullptr) put(old_keys[i], old_values[i]);
    }
  }

  std::vector<const void*> keys_;
  std::vector<V> values_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tavlo_script::detail
