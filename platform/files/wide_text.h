// Paths and words at the door of Windows' own calls, which take wide text
// (UTF-16 in wchar_t): the one conversion every Windows file of Tavlo uses, with
// the strict rule of utf16_text.h. Windows only, where wchar_t is 16 bits.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/utf16_text.h"

namespace tavlo_files {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text is UTF-16 only on Windows");

// The wide form of a UTF-8 path or word; empty when it is not UTF-8, which no call opens.
inline std::wstring wideOf(std::string_view utf8) {
  const std::optional<std::u16string> wide = utf16FromUtf8(utf8);
  return wide ? std::wstring(wide->begin(), wide->end()) : std::wstring();
}

// The UTF-8 form of a wide path or word; empty when it holds a surrogate without its pair.
inline std::string utf8Of(std::wstring_view wide) {
  const std::u16string units(wide.begin(), wide.end());
  return utf8FromUtf16(units).value_or(std::string());
}

}  // namespace tavlo_files
