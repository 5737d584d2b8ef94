// Reading parameter descriptions out of the help reference: the section a
// reference names (grown over the headings of one function's variants), its
// parameter tables and parameter headings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvu::code {

// The description of `param` in the section of `reference`; `second` gets the
// middle cell of a three-column table row. True when a description was found.
bool reference_param_line(std::string_view reference, std::string_view param, std::string& text,
                          std::string& second);
// For each parameter table of the section, the names it documents.
std::vector<std::vector<std::string>> reference_param_tables(std::string_view reference);
// The section as plain text.
std::string reference_section_text(std::string_view reference);
// A text up to and including its first sentence's end mark.
std::string first_sentence(std::string_view text);

}  // namespace tvu::code
