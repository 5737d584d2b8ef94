// The Unicode rules names are ordered and made safe by: canonical
// normalisation (NFC) and the letter, mark and digit categories.
#pragma once

#include <string>
#include <string_view>

namespace tavlo_host {

// The NFC form of the text; text that is no valid UTF-8 comes back unchanged.
// Valid UTF-8 compared byte by byte orders as its scalars do, so the forms
// compare directly.
std::string normalizedName(std::string_view text);

// The text with every scalar that is neither a letter, a mark or a digit of
// any script nor one of the ASCII characters of `kept` replaced by
// `replacement`; each byte that begins no valid UTF-8 sequence counts as one
// such scalar.
std::string keepAlphanumerics(std::string_view text, std::string_view kept, char replacement);

// Every letter of any script in its lower case; bytes that begin no valid
// UTF-8 sequence are kept as they are.
std::string lowerCasedName(std::string_view text);

}  // namespace tavlo_host
