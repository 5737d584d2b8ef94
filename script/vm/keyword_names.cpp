// Keyword names of calls: compiled into one string constant per call site (the
// names separated by the byte 0x1F), or built at run time when a dict is spread.

#include "script/vm/vm_library.h"

namespace tavlo_script {

const KeywordNames& VM::keyword_names_for(std::uint16_t constant) {
  if (constant >= keyword_names_.size()) {
    keyword_names_.resize(std::size_t{constant} + 1);
    keyword_names_made_.resize(std::size_t{constant} + 1, 0);
  }
  KeywordNames& names = keyword_names_[constant];
  if (keyword_names_made_[constant]) return names;
  keyword_names_made_[constant] = 1;
  if (constant >= module_.constants.size() || module_.constants[constant].kind != ConstantKind::string) return names;
  std::string_view text = name_text(module_.constants[constant].string_index);
  if (text.empty()) return names;
  for (;;) {
    std::size_t separator = text.find('\x1F');
    names.push_back(text.substr(0, separator));
    if (separator == std::string_view::npos) break;
    text.remove_prefix(separator + 1);
  }
  return names;
}

KeywordNames& VM::queue_keyword_names() { return keyword_queue_.emplace_back(); }

std::string_view VM::keep_keyword_text(std::string_view text) { return keyword_texts_.emplace_back(text); }

}  // namespace tavlo_script
