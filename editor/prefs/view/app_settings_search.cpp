// The pieces layout places for moving around: the back button of a narrow view,
// the search field with its clear button, the search results that replace the
// page, and the step that ends every layout (revealing the selected hit and
// asking the host for its text field).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

using kit::TypeRole;

constexpr uint32_t kMaxMarks = 8;
constexpr float kIconSide = 34;
// Room left at the right of a hit for its chevron.
constexpr float kChevronRoom = 18;
// A value takes at most this share of a hit's row.
constexpr float kValueShare = 0.4f;
constexpr float kEmptyTextWidth = 440;
// The selected hit stands this far inside the page when the arrow keys reveal it.
constexpr float kRevealMargin = 8;

float lineHeight(const kit::Painter& p, kit::Type t) {
  const TVUTextMetrics box = p.measure(t, "Ag");
  return box.ascent + box.descent + 3;
}

}  // namespace

float AppSettingsView::backButton(const kit::Painter& p, float x, float y, uint32_t zone, bool scrolls) {
  const std::string label = std::string("\u2039 ") + localised("Settings");
  const float w = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Plain, label.c_str(), kit::Icon::None, false));
  add(kRoleButton, kActBack, 0, "settings.app.back", label.c_str(), x, y, x + w, y + kit::sizes(density()).buttonHeight,
      kActionPress, 0, zone, scrolls);
  return x + w;
}

float AppSettingsView::searchField(float left, float right, float top, float h, uint32_t zone, bool scrolls) {
  const int32_t field = add(kRoleTextField, kActSearchField, 0, "settings.app.search", localised("Search"), left, top,
                            right, top + h, kActionPress, 0, zone, scrolls);
  targets.setValue(field, query.c_str());
  if (!query.empty() && !fieldOpen) {
    add(kRoleButton, kActClearSearch, 0, "settings.app.search.clear", localised("Clear Search"), right - h, top, right,
        top + h, kActionPress, 0, zone, scrolls);
  }
  return top + h;
}

float AppSettingsView::searchResults(const kit::Painter& p, float y, float X, float Y, float inset, float padding) {
  const kit::Type t3 = role(TypeRole::Body);
  const kit::Type t5 = role(TypeRole::Caption);
  const TVUTextMetrics box3 = p.measure(t3, "Ag");
  const TVUTextMetrics box5 = p.measure(t5, "Ag");
  const float s0 = kit::sizes(density()).buttonHeight;
  selectedTop = selectedBottom = 0;

  if (results.empty()) {
    Item icon = box(kItemIcon, X, y + 20, X + kIconSide, y + 20 + kIconSide);
    icon.arg = static_cast<uint32_t>(kit::Icon::Search);
    icon.flags = 1;
    items.push_back(std::move(icon));
    y += 68;
    const std::string none =
        formatted(kQueryTextBytes, "No results for \u201C{query}\u201D", {textArg("query", query)});
    Item& label = putText(kItemLabel, X, y + box3.ascent, Y, none);
    label.flags = 1;
    const float line = lineHeight(p, t3);
    const int32_t text =
        add(kRoleText, kActNone, 0, "settings.app.search.none", none.c_str(), X, y, Y, y + line, 0, 0, kZonePage, true);
    targets.setValue(text, none.c_str());
    y += line + 8;
    y += paragraph(p,
                   localised("Settings holds how Tavlo works for you on this device. Help covers the rest: the "
                             "editors, the sound, your game's controls."),
                   TypeRole::Caption, 0, X, std::min(Y, X + kEmptyTextWidth), y) +
         14;
    const std::string help =
        formatted(kQueryTextBytes, "Search Help for \u201C{query}\u201D", {textArg("query", query)});
    const float w1 = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, help.c_str(), kit::Icon::None, false));
    const char* clear = localised("Clear Search");
    const float w2 = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Plain, clear, kit::Icon::None, false));
    add(kRoleButton, kActSearchHelp, 0, "settings.app.search.help", help.c_str(), X, y, X + w1, y + s0, kActionPress, 0,
        kZonePage, true);
    add(kRoleButton, kActClearAll, 0, "settings.app.search.clear-all", clear, X + w1 + 10, y, X + w1 + 10 + w2, y + s0,
        kActionPress, 0, kZonePage, true);
    return y + s0 + 24;
  }

  const auto count = static_cast<int64_t>(results.size());
  const char* header =
      l10nLookupPlural(l10nHash("{count} result for \u201C{query}\u201D"), "{count} result for \u201C{query}\u201D",
                       "{count} results for \u201C{query}\u201D", count);
  char headerText[kQueryTextBytes] = {};
  const L10nArg headerArgs[] = {numberArg("count", count), textArg("query", query)};
  l10nFormat(headerText, sizeof headerText, header, headerArgs, 2);
  putText(kItemLine, X + 4, y + box5.ascent, Y, headerText);
  const float line5 = lineHeight(p, t5);
  const int32_t countTarget =
      add(kRoleText, kActNone, 0, "settings.app.search.count", headerText, X, y, Y, y + line5, 0, 0, kZonePage, true);
  targets.setValue(countTarget, headerText);
  y += line5 + 4;

  int64_t cardItem = -1;
  int64_t previousSection = -1;
  for (uint32_t index = 0; index < results.size(); ++index) {
    const SearchHit& hit = results[index];
    if (static_cast<int64_t>(hit.section) != previousSection) {
      if (cardItem >= 0) {
        items[static_cast<size_t>(cardItem)].y1 = y;
        y += 10;
      }
      putText(kItemHeading, X + 4, y + 12, Y, localised(sectionAt(hit.section).title));
      y += 22;
      cardItem = static_cast<int64_t>(items.size());
      items.push_back(box(kItemCard, X, y, Y, y));
      previousSection = hit.section;
    } else {
      items.push_back(box(kItemSeparator, X + inset, y, Y, y));
    }
    const float top = y;
    const size_t highlight = items.size();
    Item light = box(kItemHighlight, X, top, Y, top);
    light.flags = 1;
    light.arg = index;
    items.push_back(std::move(light));

    std::string title;
    std::string value;
    std::string detail;
    std::string english;
    std::string key;
    const SectionDef& s = sectionAt(hit.section);
    if (hit.row >= 0) {
      const auto row = static_cast<uint32_t>(hit.row);
      const RowDef& r = rowAt(row);
      key = r.id;
      title = searchLabel(row, hostPlatform);
      value = valueWords(row);
      const uint32_t group = searchGroupOf(row);
      if (group != kNotFound) detail = localised(rowAt(group).label);
      std::string more;
      if (hit.score == 3) {
        std::string joined;
        for (const std::string& c : displayChoices(row)) joined += (joined.empty() ? "" : " \u00B7 ") + c;
        more = formatted(kQueryTextBytes, "Choices: {choices}", {textArg("choices", joined)});
      } else if (r.note) {
        more = localised(r.note);
      }
      if (!more.empty()) detail += (detail.empty() ? "" : " \u00B7 ") + more;
      if (hit.englishOnly) english = r.label ? r.label : "";
    } else {
      key = s.key;
      title = localised(s.title);
      uint32_t findable = 0;
      for (uint32_t row = 0; row < rowCount(); ++row) {
        const RowDef& r = rowAt(row);
        if (r.section == hit.section && r.kind != kRowKindHeading && rowOn(row, hostPlatform) && rowShown(row) &&
            *searchLabel(row, hostPlatform)) {
          ++findable;
        }
      }
      const char* words =
          l10nLookupPlural(l10nHash("{count} setting"), "{count} setting", "{count} settings", findable);
      char buffer[kSentenceBytes] = {};
      const L10nArg arg = numberArg("count", findable);
      l10nFormat(buffer, sizeof buffer, words, &arg, 1);
      value = buffer;
      if (s.subtitle) detail = localised(s.subtitle);
      if (hit.englishOnly) english = s.title;
    }

    const float P = X + inset;
    const float Q = Y - inset - kChevronRoom;
    const float t = value.empty() ? 0 : std::min(kValueShare * (Q - P), std::ceil(p.measure(t3, value.c_str()).width));
    const float limit = t > 0 ? Q - t - 16 : Q;
    const float v = top + padding;
    const size_t marked = items.size();
    putText(kItemLabel, P, v + box3.ascent, limit, title);
    float bottom = v + box3.ascent + box3.descent;
    if (!english.empty()) {
      putText(kItemLine, P, bottom + 2 + box5.ascent, limit, english);
      bottom += 2 + box5.ascent + box5.descent;
    }
    if (!detail.empty()) bottom += 3 + paragraph(p, detail.c_str(), TypeRole::Caption, 0, P, limit, bottom + 3);
    for (size_t i = marked; i < items.size(); ++i)
      items[i].marks = searchMarks(query.c_str(), items[i].text.c_str(), kMaxMarks);
    if (!value.empty()) {
      Item& valueItem = putText(kItemValue, Q, v + box3.ascent, 0, value);
      valueItem.flags = 4;
    }
    bottom += padding;
    items[highlight].y1 = bottom;
    const std::string name = cut(kLongNameBytes, "settings.app.result." + key);
    const int32_t target =
        add(kRoleButton, kActHit, index, name.c_str(), title.c_str(), X, top, Y, bottom, kActionPress,
            static_cast<int32_t>(index) == selected ? uint32_t{kTargetSelected} : 0u, kZonePage, true);
    targets.setValue(target, value.c_str());
    if (static_cast<int32_t>(index) == selected) {
      selectedTop = top;
      selectedBottom = bottom;
    }
    y = bottom;
  }
  if (cardItem >= 0) items[static_cast<size_t>(cardItem)].y1 = y;
  y += 12;
  if (!touch) {
    const bool returnKey = hostPlatform == kPlatformMac || hostPlatform == kPlatformIPad;
    y += paragraph(p,
                   localised(returnKey ? "\u2191 \u2193 move \u00B7 Return opens \u00B7 Esc clears"
                                       : "\u2191 \u2193 move \u00B7 Enter opens \u00B7 Esc clears"),
                   TypeRole::Caption, 0, X + 4, Y, y);
  }
  return y + 16;
}

void AppSettingsView::endLayout() {
  if (revealSelected && selectedBottom > selectedTop) {
    if (selectedTop - scrollY < pageTop) {
      setScroll(selectedTop - pageTop - kRevealMargin);
    } else if (selectedBottom - scrollY > pageBottom) {
      setScroll(selectedBottom - pageBottom + kRevealMargin);
    }
  }
  revealSelected = false;
  if (!searchFocus) return;
  searchFocus = false;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != kActSearchField) continue;
    fieldOpen = true;
    searchShown = !query.empty();
    const Rect r = targets.viewRect(t, scrollY);
    const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
    requestField(rect, query.c_str(), localised("Search"), 0, t.scrolls != 0);
    return;
  }
}

}  // namespace tvu::prefs
