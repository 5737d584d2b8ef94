// Any bytes as a help page: front matter, flag sections and the Markdown
// parse never fail, and a search over the text as the only page of a library
// returns snippets that never start inside a character.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/home/library/help_document.h"
#include "editor/home/library/help_front_matter.h"
#include "editor/home/library/help_library.h"

namespace {

constexpr std::string_view kContents = R"json({"docs": [{"title": "Fuzz", "pages": [{"slug": "page"}]}]})json";

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view body;
  (void)tvu::help::frontMatter(text, "title", &body);
  const tvu::help::Document doc = tvu::help::parse(tvu::help::withFlags(body, tvu::help::flagShown));
  for (const tvu::help::Block& b : doc.blocks) {
    for (const tvu::help::Run& run : b.runs) {
      if (run.link >= static_cast<int32_t>(doc.links.size())) std::abort();
    }
    for (const auto& row : b.rows) {
      if (row.size() != b.align.size() || row.size() > tvu::help::kMaxTableColumns) std::abort();
    }
  }
  (void)tvu::help::plainText(doc);

  tvu::help::Library library;
  library.setFile("help-toc.json", kContents.data(), kContents.size());
  library.setFile("en/docs/page.md", data, size);
  // The query is the first word of the page, so it often matches.
  const std::string_view plain = text.substr(0, std::min<std::size_t>(text.find_first_of(" \n\t"), 12));
  for (const tvu::help::SearchHit& hit : library.search(plain.empty() ? std::string_view("a") : plain, 5)) {
    // A snippet cut inside a line starts after the ellipsis on a whole character.
    const std::string_view s = hit.snippet;
    if (s.starts_with("\xE2\x80\xA6") && s.size() > 3 && continuation(s[3])) std::abort();
  }
  return 0;
}
