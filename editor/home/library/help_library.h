// The process-wide help library: every help file by path, the help locale,
// parsed pages, the contents built from "help-toc.json", links between pages,
// pictures, search and the lookup of the page that documents an engine
// symbol. Every derived structure is rebuilt lazily when the generation moves.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/home/library/help_document.h"
#include "editor/home/library/help_search.h"

namespace tvu::help {

struct Page {
  std::string slug;    // the key it was found under, such as "docs/start"
  std::string title;   // front matter "title", else the slug's last component
  std::string symbol;  // front matter "symbol": the engine symbol it documents
  // Front matter "search": words people look for the page by that it need not
  // say itself ("highscore"), the page's own and, for a translation, the
  // English page's too, so the English words find it in every language.
  std::string searchWords;
  std::string locale;  // the locale tree the file came from
  Document doc;
};

struct TocEntry {
  std::string title;
  std::string slug;    // "docs/..." or "reference/..."
  bool child = false;  // listed under the previous top-level reference item
};

struct TocSection {
  std::string title;
  bool reference = false;  // made from the "reference" list
  std::vector<TocEntry> entries;
};

// The help locales, in the order links and locale codes are matched.
inline constexpr std::string_view kHelpLocales[] = {"en", "fr", "de", "es", "ja", "ko", "zh-Hans"};

class Library {
 public:
  uint32_t generation() const { return generation_; }
  const std::string& locale() const { return locale_; }
  size_t fileCount() const { return files_.size(); }

  // Stores a copy of the bytes under the normalised path; null data removes it.
  void setFile(std::string_view path, const void* data, size_t size);
  // Every file entry of an in-memory ZIP, stored under prefix + name; the count stored.
  uint32_t addArchive(std::string_view prefix, const void* data, size_t size);
  void clear();
  void changed();
  void setLocale(std::string_view code);

  // The bytes under exactly this path, or null.
  const std::string* file(std::string_view path) const;
  // The locale's copy of a path, else the English one, else null.
  const std::string* localized(std::string_view path) const;
  const Page* page(std::string_view slug);
  const std::vector<TocSection>& toc();
  std::vector<const TocEntry*> pages();
  // 0 nothing to follow, 1 a help page (target and anchor), 2 an outside address.
  int resolve(std::string_view from, std::string_view href, std::string& target, std::string& anchor);
  const std::string* image(std::string_view slug, std::string_view src);

  std::vector<SearchHit> search(std::string_view query, size_t limit);
  void buildSymbols();
  // "slug" or "slug#anchor" documenting `name` of `module` (which may be empty), or empty.
  std::string referenceFor(std::string_view module, std::string_view name);

 private:
  void bump();
  void buildIndex();
  // The bytes of the page with that key in the locale's tree or the English
  // one; `locale` receives the tree's name.
  const std::string* pageSource(const std::string& key, std::string* locale) const;
  std::unique_ptr<Page> loadPage(const std::string& key) const;
  // Whether the slug names a page, and its title, without parsing it: the
  // contents list every page and need no more than that.
  bool pageTitle(std::string_view slug, std::string* title);
  // The cached page, else one parsed into `holder` and not cached.
  const Page* pageOrLoaded(std::string_view slug, std::unique_ptr<Page>& holder);

  std::map<std::string, std::string, std::less<>> files_;
  std::string locale_ = "en";
  uint32_t generation_ = 1;
  std::map<std::string, std::unique_ptr<Page>, std::less<>> pageCache_;  // null: a remembered miss
  std::vector<TocSection> contents_;
  uint32_t contentsGeneration_ = 0;
  std::map<std::string, std::string, std::less<>> symbols_;  // engine symbol to page slug
  uint32_t symbolsGeneration_ = 0;
  std::vector<SearchEntry> searchIndex_;
  uint32_t indexGeneration_ = 0;
};

// The process-wide library, made on first use.
Library& library();

// Whether a help path has a component "net" (between the start, '.' or '/'),
// compared without case; an anchor after '#' is ignored.
bool hiddenSlug(std::string_view path);
// A contents section title in the given help locale when it is one of the known ones.
std::string sectionTitle(std::string_view title, const std::string& locale);

}  // namespace tvu::help
