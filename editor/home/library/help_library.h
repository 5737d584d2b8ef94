// The help library the editor reads: parsed pages of blocks, the contents with
// their reference sections, and the lookup of the page that documents an
// engine symbol. Until help files are read, the library holds what was
// installed into it (nothing at start: no pages, empty contents, no
// references); every install moves its generation so that callers rebuild
// what they derived. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvu::help {

// Run flag: the run is code.
inline constexpr uint32_t kRunCode = 1u << 4;

struct Run {
  std::string text;
  uint32_t flags = 0;
};

enum class BlockKind : uint8_t { heading = 0, paragraph = 1, list = 2, code = 3, table = 4 };

using Cell = std::vector<Run>;

struct Block {
  BlockKind kind = BlockKind::paragraph;
  int32_t level = 0;                   // 1 to 6 for headings
  std::vector<Run> runs;               // text blocks
  std::string code;                    // a code block's text
  std::vector<std::vector<Cell>> rows;  // a table's rows; the first is the header
  std::string anchor;                  // a heading's anchor
};

struct Page {
  std::vector<Block> blocks;
};

struct TocItem {
  std::string title;
  std::string slug;
  bool child = false;  // listed under the previous top-level item
};

enum class SectionKind : uint8_t { documents = 0, reference = 1 };

struct TocSection {
  std::string title;
  SectionKind kind = SectionKind::documents;
  std::vector<TocItem> items;
};

// What the library holds: pages by help path, the contents, and the reference
// of each documented engine symbol keyed by (owner, name).
struct LibraryContent {
  std::map<std::string, Page, std::less<>> pages;
  std::vector<TocSection> toc;
  std::map<std::pair<std::string, std::string>, std::string, std::less<>> references;
};

class Library {
 public:
  // Moves whenever the content changes; starts at 1.
  uint32_t generation() const { return generation_; }
  // The page of a help path, or none.
  const Page* page(std::string_view path) const;
  const std::vector<TocSection>& toc() const { return content_.toc; }
  // "path#anchor" documenting `name` of `owner` (owner may be empty); empty when
  // nothing documents it, either text is hidden or the name is empty.
  std::string referenceFor(std::string_view owner, std::string_view name) const;
  // Replaces the whole content and moves the generation.
  void install(LibraryContent content);

 private:
  LibraryContent content_;
  uint32_t generation_ = 1;
};

// The process-wide library.
Library& library();

// The texts of the runs joined; a run that is a single line break reads as a space.
std::string plainText(const std::vector<Run>& runs);
// Whether a help path has a component "net"; an anchor after "#" is ignored.
bool hiddenSlug(std::string_view path);

}  // namespace tvu::help
