// NFC through utf8proc, which checks the UTF-8 before it maps anything.
#include "platform/unicode/composed_form.h"

#include <utf8proc.h>

#include <cstdlib>

namespace tavlo_unicode {

// Normalizes with one utf8proc_map call, which allocates its result with malloc, so both exits
// after the call free it and return a std::string.
std::string composedForm(std::string_view text) {
  if (text.empty()) return {};
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                   &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // A negative length is an error code; the text then comes back unchanged.
  if (length < 0 || mapped == nullptr) {
    std::free(mapped);
    return std::string(text);
  }
  std::string out(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
  std::free(mapped);
  return out;
}

}  // namespace tavlo_unicode
