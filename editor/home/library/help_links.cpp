// Links between help pages and the pictures pages show: relative and absolute
// page links with their anchors, outside addresses, and local picture lookup
// (pictures are never fetched from the network).
#include "editor/home/library/help_library.h"

namespace tvu::help {

// Turns an href on a help page into a page key and anchor, and a picture source into a stored
// file. resolve returns 2 for an outside address, copied whole into target, 1 for a page and 0 for
// no link. It splits off the anchor, then builds candidate keys from the page that holds the link
// and takes the first that exists. image also works through a list of places, and returns null for
// sources starting with http.
int Library::resolve(std::string_view from, std::string_view href, std::string& target, std::string& anchor) {
  target.clear();
  anchor.clear();
  if (href.empty()) return 0;
  if (href.starts_with("http://") || href.starts_with("https://") || href.starts_with("mailto:")) {
    target = href;
    return 2;
  }
  if (const size_t hash = href.find('#'); hash != std::string_view::npos) {
    anchor = href.substr(hash + 1);
    href = href.substr(0, hash);
  }
  const std::string_view base = from.substr(0, from.find('#'));
  if (href.empty()) {
    if (base.empty() || hiddenSlug(base)) return 0;
    target = base;
    return 1;
  }
  std::string_view path = href;
  if (path.ends_with(".mdx")) {
    path.remove_suffix(4);
  } else if (path.ends_with(".md")) {
    path.remove_suffix(3);
  }
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);

  std::vector<std::string> candidates;
  if (path.starts_with('/')) {
    path.remove_prefix(1);
    for (const std::string_view locale : kHelpLocales) {
      if (path.starts_with(locale) && path.size() > locale.size() && path[locale.size()] == '/') {
        path.remove_prefix(locale.size() + 1);
      }
    }
    candidates.emplace_back(path == "reference" ? std::string_view("reference/tavlo") : path);
  } else {
    if (path.starts_with("./")) path.remove_prefix(2);
    // From guide/input, the href mouse is tried as guide/input/mouse, then as guide/mouse.
    candidates.push_back(std::string(base) + "/" + std::string(path));
    std::string_view dir = base.substr(0, base.rfind('/') == std::string_view::npos ? 0 : base.rfind('/'));
    while (path.starts_with("../")) {
      path.remove_prefix(3);
      const size_t slash = dir.rfind('/');
      // Climbing past the root leaves dir empty, so surplus ../ steps are ignored.
      dir = slash == std::string_view::npos ? std::string_view() : dir.substr(0, slash);
    }
    candidates.push_back(dir.empty() ? std::string(path) : std::string(dir) + "/" + std::string(path));
  }
  for (const std::string& candidate : candidates) {
    // Checked before existence: a hidden candidate ends the search even if a later one would
    // match.
    if (hiddenSlug(candidate)) {
      anchor.clear();
      return 0;
    }
    if (page(candidate)) {
      target = candidate;
      return 1;
    }
  }
  // No page matched, yet the result is still 1, so callers can't take 1 as proof that target
  // exists.
  target = candidates.back();
  return 1;
}

const std::string* Library::image(std::string_view slug, std::string_view src) {
  if (src.empty() || src.starts_with("http")) return nullptr;
  if (src.starts_with('/')) {
    src.remove_prefix(1);
    if (const std::string* exact = file(src)) return exact;
    return localized(src);
  }
  const std::string_view base = slug.substr(0, slug.find('#'));
  const size_t slash = base.rfind('/');
  // The slash stays on dir, so joining works for pages in the root too, where dir is empty.
  const std::string dir(slash == std::string_view::npos ? std::string_view() : base.substr(0, slash + 1));
  if (const std::string* inFolder = localized(dir + std::string(src))) return inFolder;
  if (const std::string* inPage = localized(std::string(base) + "/" + std::string(src))) return inPage;
  return file(src);
}

}  // namespace tvu::help
