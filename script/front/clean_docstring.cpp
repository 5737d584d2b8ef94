/*
 * Splits a docstring at its newlines, removes the indentation the lines after the first have in
 * common, drops blank lines at both ends and joins the rest with '\n'. The pieces are views into
 * the caller's text until the final join copies them.
 */
#include <algorithm>
#include <cstddef>

#include "script/front/module_interface.h"

namespace tavlo_script {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_end(std::string_view line) {
  while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  return trim_end(line);
}

std::size_t indentation(std::string_view line) {
  std::size_t width = 0;
  while (width < line.size() && is_blank(line[width])) ++width;
  return width;
}

}  // namespace

std::string clean_docstring(std::string_view text) {
  // Empty text still gives one empty line, so lines[0] exists below.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  // A line that is blank but for the carriage return of a CRLF line end gives no
  // margin either, so a docstring dedents the same whatever its line ends.
  bool has_margin = false;
  std::size_t margin = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (trim(lines[i]).empty()) continue;
    // Indents of 4 and 6 give a margin of 4, and the second line keeps 2 blanks. A tab counts as
    // one character.
    margin = has_margin ? std::min(margin, indentation(lines[i])) : indentation(lines[i]);
    has_margin = true;
  }

  std::vector<std::string_view> cleaned;
  cleaned.push_back(trim(lines[0]));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // A line shorter than the margin is blank, and substr past its end would throw.
    cleaned.push_back(!has_margin || line.size() < margin ? trim(line) : trim_end(line.substr(margin)));
  }

  std::size_t first = 0;
  std::size_t last = cleaned.size();
  while (first < last && cleaned[first].empty()) ++first;
  while (last > first && cleaned[last - 1].empty()) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    if (i > first) out += '\n';
    out += cleaned[i];
  }
  return out;
}

}  // namespace tavlo_script
