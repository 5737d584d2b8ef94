// The browser sheet: every project, game or snippet (or one snippet group) as
// a grid of cards under a search field, in a list that scrolls on its own
// layer while the sheet's header and field stay put.
#include <algorithm>
#include <cmath>

#include "editor/home/basics/home_tables.h"
#include "editor/home/basics/home_text.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"

namespace tvu::home {

// Lays out the items that pass the group and search filters, row by row from *y, and leaves *y
// below the last row so that the next group can follow. Returns how many cards were laid. A
// negative group takes every item; columns must be at least 1.
uint32_t HomeView::layoutBrowserItems(const kit::Painter& p, const char* heading, int32_t group, int32_t list,
                                      float* y, uint32_t columns, float cardW) {
  const Metrics m = metrics();
  const std::vector<Item>& items = model.lists[browserList];
  const float left = sheetRect[0] + m.sheetInset;
  // The cover part is 16:9, so a card 320 wide gets 180 for it, then 8 and the text lines. Cards
  // other than projects have room for a second caption line.
  const float cardH = std::round(9 * cardW / 16) + 8 + m.titleLine + m.captionLine +
                      (browserList == TVU_HOME_PROJECTS ? 0 : m.captionLine);
  uint32_t laid = 0;
  uint32_t column = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (group >= 0 && snippetGroupOf(item.group.c_str()) != group) continue;
    // tavlo-texts: from the catalogue's descriptions, listed with the data files
    std::string caption = browserList == TVU_HOME_PROJECTS ? item.caption : tr(item.caption.c_str());
    // Both the translated and the original caption are searched, so a query in either language
    // finds the item. The status captions for projects are filled in later and are not searched.
    if (!matches(item.title, query) && !matches(caption, query) &&
        !matches(item.caption, query)) {
      continue;
    }
    // The heading waits for the first match, so a group with none leaves neither a heading nor a
    // gap.
    if (heading && laid == 0) {
      const kit::Type type = kit::type(kit::TypeRole::Headline, p.density);
      const TVUTextMetrics hm = p.measure(type, "Ag");
      words(kListLayer, left, *y + hm.ascent, type, 0, heading, &Theme::text, 0, 1);
      *y += std::ceil(hm.ascent + hm.descent) + 10;
    }
    // A project's own caption wins over its status, and missing wins over unsaved when both flags
    // are set.
    if (browserList == TVU_HOME_PROJECTS && caption.empty()) {
      if (item.flags & kItemMissing) {
        caption = tr("Can't find this one");
      } else if (item.flags & kItemUnsaved) {
        caption = tr("Save or discard");
      }
    }
    const float x = left + static_cast<float>(column) * (cardW + m.gap);
    // The index passed is the item's place in the whole list, not among the cards shown, so it
    // stays the same while a search hides others.
    layoutCard(p, browserList == TVU_HOME_PROJECTS ? 0 : 1, browserList, static_cast<uint32_t>(i), kListLayer, true, x,
               *y, cardW, item.title, caption, item.cover, item.flags, "home.browser." + item.id, list, 0);
    ++laid;
    if (++column == columns) {
      column = 0;
      *y += cardH + m.gap;
    }
  }
  // Closes a partly filled row. Five cards in three columns advance once in the loop and once
  // here; six advance twice in the loop and not here.
  if (column > 0) *y += cardH + m.gap;
  if (heading && laid > 0) *y += 8;
  return laid;
}

// Builds the sheet first, then the list inside it: the frame and search field are placed before
// listRect is known, and the cards start from listRect.
void HomeView::layoutBrowser(const kit::Painter& p) {
  const Metrics m = metrics();
  // Both counts are taken before the sheet adds anything, so that placeSheet can tell this sheet's
  // targets and marks from earlier ones.
  const uint32_t firstTarget = targets.count;
  const size_t firstMark = marks.size();
  // Must come before browserList is used as an index into model.lists.
  if (browserList > TVU_HOME_SNIPPETS) browserList = TVU_HOME_GAMES;
  uint32_t groupCount = 0;
  const SnippetGroup* groups = snippetGroups(&groupCount);
  const bool snippets = browserList == TVU_HOME_SNIPPETS;
  // An index outside the table becomes -1, which shows all groups; groups[group] is read only when
  // this is not negative.
  const int32_t group =
      snippets && browserGroup >= 0 && static_cast<uint32_t>(browserGroup) < groupCount ? browserGroup : -1;
  std::string title;
  std::string placeholder;
  if (browserList == TVU_HOME_PROJECTS) {
    title = tr("All Projects");
    placeholder = tr("Search projects");
  } else if (browserList == TVU_HOME_GAMES) {
    title = tr("All Games");
    placeholder = tr("Search games");
  } else {
    title = group >= 0 ? tr(groups[group].title) : tr("Snippets");
    placeholder = tr("Search snippets");
  }
  const float w = std::min(1040.0f, width - (touch ? 48.0f : 64.0f));
  const float h = height - (touch ? 48.0f : 64.0f);
  int32_t container = -1;
  const float bodyTop = sheetFrame(p, title, true, &container, w);
  const float x0 = sheetRect[0];
  const float x1 = sheetRect[2];
  const float fieldTop = bodyTop - 6;
  const float fieldBottom = fieldTop + kit::sizes(p.density).fieldHeight;
  const int32_t search = control(container, kSheetLayer, kRoleTextField, kSearchField, 0, "home.browser.search",
                                 placeholder, x0 + m.sheetInset, fieldTop, x1 - m.sheetInset, fieldBottom, false, 0,
                                 kFieldActions);
  targets.setValue(search, query.c_str());
  const float listStart = fieldBottom + 12;
  placeSheet(firstTarget, firstMark, container, true, h);
  // listStart is measured from the sheet's top, so the sheet's position is added here, after
  // placeSheet.
  listRect = {x0 + 1, sheetRect[1] + listStart, x1 - 1, sheetRect[3] - 8};
  rect(kSheetLayer, x0, listRect[1] - 1, x1, listRect[1], 0, &Theme::separator, 1, false);

  const float inner = w - 2 * m.sheetInset;
  // N cards need only N - 1 gaps, so one gap is added before dividing. With inner 1000, gap 20 and
  // card width 240, 1020 / 260 gives 3 columns, and the cards then widen to (1000 - 40) / 3 = 320.
  // A narrow sheet still gets one column, which also keeps the next division from dividing by
  // zero.
  const auto columns =
      static_cast<uint32_t>(std::max(1.0f, std::floor((inner + m.gap) / (m.cardWidth + m.gap))));
  const float cardW = std::floor((inner - static_cast<float>(columns - 1) * m.gap) / static_cast<float>(columns));
  const int32_t list = control(container, kListLayer, kRoleList, 0, 0, "home.browser.list", title, listRect[0],
                               listRect[1], listRect[2], listRect[3], false, 0, 0);
  float y = listRect[1] + 16;
  uint32_t laid = 0;
  // Each group filters the same list again, and y carries on from one to the next.
  if (snippets && group < 0) {
    for (uint32_t g = 0; g < groupCount; ++g) {
      const std::string heading = tr(groups[g].title);
      laid += layoutBrowserItems(p, heading.c_str(), static_cast<int32_t>(g), list, &y, columns, cardW);
    }
  } else {
    laid = layoutBrowserItems(p, nullptr, group, list, &y, columns, cardW);
  }
  if (laid == 0) {
    const L10nArg args[] = {{"query", 0, query.c_str(), 0}};
    char none[512];
    l10nFormat(none, sizeof none, tr("Nothing matches \u201c{query}\u201d.").c_str(), args, 1);
    words(kListLayer, (listRect[0] + listRect[2]) / 2, listRect[1] + 48, kit::type(kit::TypeRole::Body, p.density),
          2, none, &Theme::textSecondary, 0, 1);
  }
  const float listHeight = listRect[3] - listRect[1];
  // The overflow is added to the view's height: a list 600 high whose cards end 892 below its top
  // gives height + 300. When everything fits, the result is height itself.
  contentHeight = height + std::max(0.0f, y - listRect[1] + 8 - listHeight);
}

}  // namespace tvu::home
