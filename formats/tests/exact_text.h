// A text copied into a heap block of exactly its size, so the address sanitizer
// reports any read at or beyond its end (a std::string would hide one behind
// its terminator).
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

#include "formats/json_cursor.h"

namespace tvu::testing {

class ExactText {
 public:
  explicit ExactText(std::string_view text) : bytes_(new char[text.size()]), size_(text.size()) {
    std::memcpy(bytes_.get(), text.data(), text.size());
  }

  JsonCursor cursor() const { return {bytes_.get(), bytes_.get() + size_}; }
  // What is left of the text after `cursor` has read some of it.
  std::string_view rest(const JsonCursor& cursor) const {
    return {cursor.current, static_cast<std::size_t>(bytes_.get() + size_ - cursor.current)};
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

}  // namespace tvu::testing
