// Front matter and flag sections, read line by line.
#include "editor/home/library/help_front_matter.h"

#include <vector>

#include "editor/home/library/help_document.h"

namespace tvu::help {

// Prepares a page's source in two line-based steps: frontMatter() reads one key and can hand back
// the rest as a view into the caller's text, and withFlags() then copies that rest without its
// hidden passages. Each call of frontMatter() scans the block from the top, so reading three keys
// takes three calls.
std::string frontMatter(std::string_view text, std::string_view key, std::string_view* body) {
  if (body) *body = text;
  const size_t firstEnd = text.find('\n');
  if (text.size() < 3 || !text.starts_with("---") || firstEnd == std::string_view::npos ||
      trimBlanks(text.substr(0, firstEnd)) != "---") {
    return {};
  }
  std::string value;
  size_t start = firstEnd + 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (trimBlanks(line) == "---") {
      if (body) *body = last ? std::string_view() : text.substr(end + 1);
      return value;
    }
    // The colon must follow the key at once, so "title" does not match "titles: x". The scan goes
    // on after a match, and a later line with the same key wins.
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':') {
      std::string_view v = trimBlanks(line.substr(key.size() + 1));
      // One matching pair of quotes is taken off: "Start" in quotes gives Start, while a lone
      // quote stays.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
      }
      value = v;
    }
    start = end + 1;
  }
  // Without a closing line nothing counts as front matter: a value already found is dropped and
  // body keeps the whole text.
  return {};
}

std::string withFlags(std::string_view text, FlagShown shown) {
  constexpr std::string_view kOpen = "<!-- flag:";
  constexpr std::string_view kOpenEnd = " -->";
  constexpr std::string_view kClose = "<!-- /flag -->";
  std::string out;
  out.reserve(text.size());
  // One entry per open section, so sections nest and a line shows only when all the sections
  // around it show.
  std::vector<bool> stack;
  size_t hidden = 0;  // entries of the stack that are false
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    std::string_view t = line;
    if (t.ends_with('\n')) t.remove_suffix(1);
    t = trimBlanks(t);
    if (t.size() > kOpen.size() + kOpenEnd.size() && t.starts_with(kOpen) && t.ends_with(kOpenEnd)) {
      std::string_view name = trimBlanks(t.substr(kOpen.size(), t.size() - kOpen.size() - kOpenEnd.size()));
      const bool negated = name.starts_with('!');
      if (negated) name.remove_prefix(1);
      // A leading '!' turns the answer round: with "net" hidden, "!net" gives false != true, so
      // that passage shows.
      const bool entry = shown(name) != negated;
      stack.push_back(entry);
      if (!entry) ++hidden;
      continue;
    }
    if (t == kClose) {
      // A closing marker with no open section is dropped like the others and changes nothing.
      if (!stack.empty()) {
        if (!stack.back()) --hidden;
        stack.pop_back();
      }
      continue;
    }
    if (hidden == 0) out += line;
  }
  return out;
}

bool flagShown(std::string_view name) { return name != "net" && name != "account" && name != "debugger_values"; }

}  // namespace tvu::help
