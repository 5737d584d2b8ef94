/*
 * Builds an ASCII-only address by escaping a path's bytes one at a time and putting the scheme in
 * front.
 */
#include "platform/files/file_url.h"

namespace tavlo_files {

std::string percentEncodedPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: a space, 0x20, gives "2" then "0", so "%20".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string fileURL(const std::string& path) { return "file://" + percentEncodedPath(path); }

}  // namespace tavlo_files
