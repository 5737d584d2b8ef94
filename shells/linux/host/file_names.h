// Names as the host's folders take them: a person's text made safe as one
// file name, and the lower-case form in which names are compared without
// regard to case.
#pragma once

#include <string>
#include <string_view>

namespace tavlo_host {

// "/" and ":" become "-", leading dots and surrounding white space go (over
// and over, so "  .hidden" names no hidden entry), and an empty result
// becomes the localised "My Game".
std::string fileName(std::string_view stem);

// The name lower-cased letter by letter over all of Unicode; bytes that are
// no UTF-8 stay as they are.
std::string lowerName(std::string_view name);

// The last path component without its extension: sprites/hero.png gives hero.
inline std::string assetName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot != std::string::npos && dot > 0) last.resize(dot);
  return last;
}

}  // namespace tavlo_host
