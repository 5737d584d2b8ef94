// The library's file store, its locale and the parsed-page cache.
#include "editor/home/library/help_library.h"

#include <span>

#include "editor/home/library/help_front_matter.h"
#include "platform/zip/zip_archive.h"

namespace tvu::help {
namespace {

// Keeps the help files in a map by path and makes pages from them on demand. setFile(),
// addArchive(), clear() and setLocale() change what pages are made from and go through bump(),
// which moves the generation and empties the page cache. A page request is first cut down to a
// key, then looked up in the cache, then read from the locale's tree or the English one. Hidden
// slugs stop at the key, so they are never loaded.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The path a file is stored under, or empty for one that is not stored.
std::string_view storedPath(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  // Both "/Help/en/a.md" and "en/a.md" are stored as "en/a.md".
  if (path.size() >= 5 && path.starts_with("Help/")) path.remove_prefix(5);
  if (path.find("__MACOSX/") != std::string_view::npos) return {};
  return path;
}

}  // namespace

// Frees the cached pages, so a Page pointer from page() must not be kept across a change.
void Library::bump() {
  generation_ += 1;
  pageCache_.clear();
}

void Library::setFile(std::string_view path, const void* data, size_t size) {
  path = storedPath(path);
  if (path.empty()) return;
  // Null means remove, whatever the size. An empty file is stored by passing a non-null pointer
  // with size 0.
  if (data == nullptr) {
    const auto found = files_.find(path);
    if (found != files_.end()) files_.erase(found);
  } else {
    files_.insert_or_assign(std::string(path), std::string(static_cast<const char*>(data), size));
  }
  bump();
}

uint32_t Library::addArchive(std::string_view prefix, const void* data, size_t size) {
  if (data == nullptr) return 0;
  const auto archive =
      tavlo_zip::ZipArchive::open(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size));
  if (!archive) return 0;
  uint32_t added = 0;
  for (const tavlo_zip::ZipEntry& entry : archive->entries()) {
    if (entry.isDirectory()) continue;
    const auto bytes = archive->read(entry);
    const std::string path = std::string(prefix) + entry.name;
    // Entries that can't be read or have no stored path are passed over and not counted; the rest
    // of the archive still loads.
    if (!bytes || storedPath(path).empty()) continue;
    setFile(path, bytes->data(), bytes->size());
    ++added;
  }
  return added;
}

void Library::clear() {
  files_.clear();
  bump();
}

void Library::changed() { bump(); }

void Library::setLocale(std::string_view code) {
  std::string chosen = "en";
  if (!code.empty()) {
    std::string tag;
    for (const char c : code) tag += c == '_' ? '-' : lowerAscii(c);
    // Every Chinese code, such as "zh_TW", gets the one Chinese tree.
    if (tag.starts_with("zh")) {
      chosen = "zh-Hans";
    } else {
      // Only the part before the first '-' is compared: "fr_CA" becomes "fr-ca" and picks "fr". A
      // code without a match, such as "pt", leaves English.
      const std::string_view language = std::string_view(tag).substr(0, tag.find('-'));
      for (const std::string_view locale : kHelpLocales) {
        if (language == locale) {
          chosen = locale;
          break;
        }
      }
    }
  }
  // Setting the same locale again keeps the cache and the generation.
  if (chosen == locale_) return;
  locale_ = std::move(chosen);
  bump();
}

const std::string* Library::file(std::string_view path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

const std::string* Library::localized(std::string_view path) const {
  if (const std::string* own = file(locale_ + "/" + std::string(path))) return own;
  if (locale_ != "en") return file("en/" + std::string(path));
  return nullptr;
}

namespace {

// The key a slug's page is cached under: no anchor, no trailing '/'; empty for
// a slug that names no page.
std::string_view pageKey(std::string_view slug) {
  // "docs/start/#top" becomes "docs/start", so different spellings of a slug share one cache
  // entry.
  std::string_view key = slug.substr(0, slug.find('#'));
  while (key.ends_with('/')) key.remove_suffix(1);
  if (key.empty() || hiddenSlug(key)) return {};
  return key;
}

}  // namespace

const std::string* Library::pageSource(const std::string& key, std::string* locale) const {
  // Both file forms are tried in the locale's tree before English, so a translated index.md wins
  // over an English page named key.md.
  for (const std::string& tree : {locale_, std::string("en")}) {
    const std::string* bytes = file(tree + "/" + key + ".md");
    if (!bytes) bytes = file(tree + "/" + key + "/index.md");
    if (bytes) {
      if (locale) *locale = tree;
      return bytes;
    }
    if (locale_ == "en") break;
  }
  return nullptr;
}

std::unique_ptr<Page> Library::loadPage(const std::string& key) const {
  std::string locale;
  const std::string* bytes = pageSource(key, &locale);
  if (!bytes) return nullptr;
  auto made = std::make_unique<Page>();
  made->slug = key;
  made->locale = std::move(locale);
  std::string_view body;
  // body is a view into the stored file, so it must be used before files_ changes.
  made->title = frontMatter(*bytes, "title", &body);
  made->symbol = frontMatter(*bytes, "symbol");
  made->searchWords = frontMatter(*bytes, "search");
  if (made->locale != "en") {
    const std::string* english = file("en/" + key + ".md");
    if (!english) english = file("en/" + key + "/index.md");
    if (english) {
      made->searchWords += " " + frontMatter(*english, "search");
    }
  }
  // "docs/start" gives "start". Without a '/', rfind returns npos, which wraps to 0 when 1 is
  // added, and the whole key is the title.
  if (made->title.empty()) made->title = key.substr(key.rfind('/') + 1);
  made->doc = parse(withFlags(body, flagShown));
  return made;
}

const Page* Library::page(std::string_view slug) {
  const std::string_view key = pageKey(slug);
  if (key.empty()) return nullptr;
  if (const auto cached = pageCache_.find(key); cached != pageCache_.end()) return cached->second.get();
  const std::string name(key);
  std::unique_ptr<Page> made = loadPage(name);
  const Page* result = made.get();
  // A null page is stored too, so a missing page is searched for once per generation.
  pageCache_.emplace(name, std::move(made));
  return result;
}

// For callers that go through many pages without filling the cache. The result may belong to
// holder, so holder must live as long as the pointer is used.
const Page* Library::pageOrLoaded(std::string_view slug, std::unique_ptr<Page>& holder) {
  const std::string_view key = pageKey(slug);
  if (key.empty()) return nullptr;
  if (const auto cached = pageCache_.find(key); cached != pageCache_.end()) return cached->second.get();
  holder = loadPage(std::string(key));
  return holder.get();
}

bool Library::pageTitle(std::string_view slug, std::string* title) {
  const std::string_view key = pageKey(slug);
  if (key.empty()) return false;
  if (const auto cached = pageCache_.find(key); cached != pageCache_.end()) {
    // A remembered miss is a null entry, so it is tested before its title is read.
    if (cached->second && title) *title = cached->second->title;
    return cached->second != nullptr;
  }
  const std::string name(key);
  const std::string* bytes = pageSource(name, nullptr);
  if (!bytes) return false;
  if (title) {
    *title = frontMatter(*bytes, "title");
    if (title->empty()) *title = name.substr(name.rfind('/') + 1);
  }
  return true;
}

Library& library() {
  static Library the_library;
  return the_library;
}

bool hiddenSlug(std::string_view path) {
  path = path.substr(0, path.find('#'));
  const auto boundary = [](char c) { return c == '.' || c == '/'; };
  for (size_t at = 0; at + 3 <= path.size(); ++at) {
    if (lowerAscii(path[at]) != 'n' || lowerAscii(path[at + 1]) != 'e' || lowerAscii(path[at + 2]) != 't') continue;
    // Both sides must be an end or a boundary: "system.net.http" is hidden, while "internet" and
    // "network" are not.
    if ((at == 0 || boundary(path[at - 1])) && (at + 3 == path.size() || boundary(path[at + 3]))) return true;
  }
  return false;
}

}  // namespace tvu::help
