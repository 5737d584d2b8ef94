#pragma once
// Reads the little-endian fields of an engine value's bytes one after the other;
// every read fails, reading nothing, when the bytes run out.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tavlo_script {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool read(T* out) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() - position_ < sizeof(T)) return false;
    std::memcpy(out, bytes_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return true;
  }

  bool bytes(std::size_t count, std::string_view* out) {
    if (bytes_.size() - position_ < count) return false;
    *out = bytes_.substr(position_, count);
    position_ += count;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace tavlo_script
