// A pane's tabs: adding, opening in the main pane, choosing and closing, and
// what a tab name says (the kind that shows it, its label).
#include <cstring>

#include "editor/window/layout.h"
#include "editor/window/pane_kinds.h"
#include "editor/project/asset_names.h"

namespace tvu {
namespace {

// Keeps a pane's open files as one run of NUL-ended names, with a count and a chosen index beside
// it. An index becomes a byte offset by walking the names from the start, so the bytes and the
// count must change together. Names are added at the end and removed by shifting the later ones
// down. Opening a file goes through the main pane, which then takes the focus; whether a pane can
// show a file depends on the name's ending.
constexpr std::string_view kFontSuffix = ".font.json";

// The byte offset of the i-th name, or tabs.count past the end.
uint32_t tabOffset(const Pane& pane, uint32_t index) {
  uint32_t at = 0;
  // Names "ab" and "c" take 3 and 2 bytes, so index 1 gives 3 and index 2 gives 5, which is
  // tabs.count.
  for (uint32_t i = 0; i < index && at < pane.tabs.count; ++i) at += static_cast<uint32_t>(std::strlen(pane.tabs.data + at)) + 1;
  return at;
}

}  // namespace

const char* Pane::tabName(uint32_t i) const {
  if (i >= tabCount) return "";
  return tabs.data + tabOffset(*this, i);
}

// setKind leaves the tabs alone, so a chosen tab can exist and still not fit the pane's present
// kind.
uint32_t Pane::shownTab() const { return tab < tabCount && tabFits(kind, tabName(tab)) ? tab : tabCount; }

bool tabFits(uint32_t kind, const char* name) {
  if (!name) return false;
  if (kind == kPaneTilemap) return endsWithNoCase(name, ".tilemap");
  if (kind == kPaneSprite)
    return endsWithNoCase(name, ".png") || endsWithNoCase(name, ".jpg") || endsWithNoCase(name, ".jpeg");
  return true;
}

int tabKind(const char* name) {
  if (!name || !name[0]) return -1;
  // The dot is looked for in the last path part only, so "v1.2/readme" counts as having no ending
  // and opens as code.
  const char* slash = std::strrchr(name, '/');
  if (!std::strchr(slash ? slash + 1 : name, '.')) return kPaneCode;
  return paneKindForAssetType(fileAssetType(name));
}

std::string_view tabLabel(const char* name) {
  const std::string_view text = name ? name : "";
  // The name must be longer than the suffix, so a file called just ".font.json" doesn't get an
  // empty label. The view points into name and must not outlive it.
  if (text.size() > kFontSuffix.size() && text.ends_with(kFontSuffix))
    return text.substr(0, text.size() - kFontSuffix.size());
  return text;
}

bool Layout::addTab(uint32_t id, const char* name) {
  Pane* p = pane(id);
  if (!p || !name || !name[0] || p->tabCount >= kPaneTabsMax) return false;
  for (uint32_t i = 0; i < p->tabCount; ++i)
    if (std::strcmp(p->tabName(i), name) == 0) {
      p->tab = i;
      return true;
    }
  p->tabs.append(name, static_cast<uint32_t>(std::strlen(name)) + 1);
  p->tab = p->tabCount;
  p->tabCount += 1;
  return true;
}

uint32_t Layout::openTab(const char* name, uint32_t kind) {
  ensureMain();
  Pane* main = mainPane();
  if (!main || !name || !name[0] || !addTab(main->id, name)) return 0;
  // A kind that isn't a document is ignored here, so the main pane can't lose its right to be
  // main.
  if (kind < kPaneKindCount && paneKindIsDocument(kind)) main->kind = static_cast<uint8_t>(kind);
  focused = main->id;
  if (maximized != main->id) maximized = 0;
  return main->id;
}

bool Layout::chooseTab(uint32_t id, uint32_t index) {
  Pane* p = pane(id);
  if (!p || index >= p->tabCount) return false;
  p->tab = index;
  return true;
}

bool Layout::closeTab(uint32_t id, uint32_t index) {
  Pane* p = pane(id);
  if (!p || index >= p->tabCount) return false;
  const uint32_t from = tabOffset(*p, index);
  // For the last tab this is tabs.count, so nothing is moved and the array just gets shorter.
  const uint32_t to = tabOffset(*p, index + 1);
  std::memmove(p->tabs.data + from, p->tabs.data + to, p->tabs.count - to);
  p->tabs.count -= to - from;
  // Lowered before the test below: with three tabs and index 2 chosen, closing 2 leaves a count of
  // 2, so the choice steps back to 1.
  p->tabCount -= 1;
  // Closing the chosen tab shows the next one; a choice after it keeps its file.
  if ((p->tab > index || p->tab >= p->tabCount) && p->tab > 0) p->tab -= 1;
  return true;
}

}  // namespace tvu
