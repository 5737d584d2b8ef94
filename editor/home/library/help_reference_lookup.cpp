// The page, and where possible the heading, that documents an engine name:
// pages declare the symbol they document in their front matter; members of
// an engine type are found among the headings of the type's page.
#include <algorithm>

#include "editor/home/library/help_library.h"

namespace tvu::help {
namespace {

struct ModuleRow {
  std::string_view owner;
  std::string_view symbol;
};

// The receiver names callers pass as module, for types whose members live on
// another page than their own name suggests.
constexpr ModuleRow kModules[] = {
    {"World", "tavlo.world"},
    {"Input", "tavlo.input"},
    {"Keyboard", "tavlo.input.keyboard"},
    {"Mouse", "tavlo.input.mouse"},
    {"MouseButton", "tavlo.input.mouse"},
    {"Touches", "tavlo.input.touches"},
    {"Gamepads", "tavlo.input.gamepads"},
    {"Screen", "tavlo.screen"},
    {"Time", "tavlo.time"},
    {"Random", "tavlo.random"},
    {"Render", "tavlo.render"},
    {"RenderEffect", "tavlo.render"},
    {"Draw", "tavlo.draw"},
    {"TextComponent", "tavlo.Text"},
    {"Tweens", "tavlo.Entity"},
    {"Animations", "tavlo.Entity"},
    {"MusicChannel", "tavlo.Music"},
};

std::string lowerAsciiText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

void Library::buildSymbols() {
  if (symbolsGeneration_ == generation_) return;
  const std::vector<const TocEntry*> entries = pages();
  symbolsGeneration_ = generation_;
  symbols_.clear();
  for (const TocEntry* entry : entries) {
    // The page's own key, not the entry's slug: an entry may point at a
    // heading of the page, and the lookup adds an anchor of its own.
    const Page* found = page(entry->slug);
    if (found && !found->symbol.empty()) symbols_.insert_or_assign(found->symbol, found->slug);
  }
}

std::string Library::referenceFor(std::string_view module, std::string_view name) {
  if (files_.empty() || name.empty() || hiddenSlug(name) || hiddenSlug(module)) return {};
  buildSymbols();
  while (!name.empty() && (name.back() == '(' || name.back() == ')')) name.remove_suffix(1);

  std::string m;
  for (const ModuleRow& row : kModules) {
    if (row.owner == module) m = row.symbol;
  }
  if (m.empty() && !module.empty()) {
    const std::string dotted = "tavlo." + std::string(module);
    const std::string suffix = "." + std::string(module);
    const std::string lowered = "tavlo." + lowerAsciiText(module);
    for (const auto& [key, slug] : symbols_) {
      if (key == dotted || key.ends_with(suffix) || key == lowered) m = key;
    }
  }
  if (!module.empty()) {
    if (m.empty()) return {};
    if (const auto member = symbols_.find(m + "." + std::string(name)); member != symbols_.end()) return member->second;
    const auto owner = symbols_.find(m);
    if (owner == symbols_.end()) return {};
    const std::string slug = owner->second;
    if (const Page* found = page(slug)) {
      for (const Block& block : found->doc.blocks) {
        if (block.kind != BlockKind::Heading) continue;
        const std::vector<std::string> words = identifierWords(plainText(block.runs));
        if (std::find(words.begin(), words.end(), name) != words.end()) return slug + "#" + block.anchor;
      }
    }
    return slug;
  }
  const auto global = symbols_.find("tavlo." + std::string(name));
  return global == symbols_.end() ? std::string() : global->second;
}

}  // namespace tvu::help
