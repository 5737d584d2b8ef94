// The help library's store, its reference lookup and the two text helpers.
#include "editor/home/library/help_library.h"

namespace tvu::help {

const Page* Library::page(std::string_view path) const {
  const auto found = content_.pages.find(path);
  return found == content_.pages.end() ? nullptr : &found->second;
}

std::string Library::referenceFor(std::string_view owner, std::string_view name) const {
  if (name.empty() || hiddenSlug(owner) || hiddenSlug(name)) return {};
  const auto found = content_.references.find(std::pair<std::string, std::string>(owner, name));
  if (found == content_.references.end() || hiddenSlug(found->second)) return {};
  return found->second;
}

void Library::install(LibraryContent content) {
  content_ = std::move(content);
  generation_ += 1;
}

Library& library() {
  static Library the_library;
  return the_library;
}

std::string plainText(const std::vector<Run>& runs) {
  std::string out;
  for (const Run& run : runs) out += run.text == "\n" ? std::string_view(" ") : std::string_view(run.text);
  return out;
}

bool hiddenSlug(std::string_view path) {
  path = path.substr(0, path.find('#'));
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "net") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace tvu::help
