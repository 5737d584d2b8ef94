// Text between UTF-8, in which Tavlo keeps every path and word, and UTF-16, the
// wide text of Windows' own calls. One strict rule both ways: a text that is not
// valid in its encoding converts to nothing, never to a look-alike with U+FFFD
// where its bad bytes were, so no two names can open one file and no name can
// open another's. Plain C++, so the rule is the same on every system and is
// tested where the other file helpers are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlo_files {

// The UTF-16 form of a UTF-8 text; nothing when the bytes are not UTF-8 (an
// overlong form, an encoded surrogate, a code point past U+10FFFF, a sequence cut
// short, a stray continuation or a byte no sequence starts with).
std::optional<std::u16string> utf16FromUtf8(std::string_view utf8);

// The UTF-8 form of a UTF-16 text; nothing when it holds a surrogate without its pair.
std::optional<std::string> utf8FromUtf16(std::u16string_view utf16);

}  // namespace tavlo_files
