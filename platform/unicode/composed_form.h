// A text's canonical composed form (Unicode NFC), the form in which two
// spellings of one name are the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace tavlo_unicode {

// The NFC form of UTF-8 text; a text that is not valid UTF-8 comes back as it
// is, since no form of it is more canonical than another.
std::string composedForm(std::string_view text);

}  // namespace tavlo_unicode
