// The help view's contents page (sections in one or two columns, entries as
// rows, the maker's addresses in the footer) and its search results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/home/help/help_flow_metrics.h"
#include "editor/home/help/help_view.h"
#include "editor/prefs/maker_links.h"

namespace tvu::help {
namespace {

L10nLiteral helpTitle = l10nLiteral("Tavlo Help");
L10nLiteral contactLabel = l10nLiteral("Contact");
L10nLiteral blueskyLabel = l10nLiteral("Bluesky");

// At exactly 620 the two columns appear, each floor((620 - 24) / 2) = 298 wide.
constexpr float kTwoColumnsFrom = 620;
constexpr float kColumnGap = 24;
constexpr size_t kMaxNameBytes = 95;
constexpr uint32_t kTitleFont = 5;
constexpr uint32_t kSectionFont = 1;
constexpr uint32_t kChildFont = 10;

// A target name of the prefix and a text cut to 95 bytes.
std::string targetName(const char* prefix, std::string_view text) {
  return std::string(prefix) + std::string(text.substr(0, std::min(text.size(), kMaxNameBytes)));
}

}  // namespace

// Takes the top from y and leaves in it the bottom of what was laid out. Sections go down one or
// two columns, each with its own running height, and the footer starts under the taller one. Ops,
// links, pooled text and targets are appended together, so the indices and offsets taken here hold
// only until those stores are next reset.
void HelpView::flowContents(float x0, float x1, float* y) {
  const bool t = touch != 0;
  const float body = kit::type(kit::TypeRole::Body, touch ? kit::Density::Touch : kit::Density::Regular).size;
  flowWords(helpTitle.text(), kTitleFont, t ? 26.f : 22.f, Ink::Text, x0, x1, y);
  *y += t ? 10 : 8;
  const std::vector<TocSection>& sections = library().toc();
  // With no sections the page ends under the title: neither the footer nor its links are added.
  if (sections.empty()) return;

  const float room = x1 - x0;
  const bool two = room >= kTwoColumnsFrom;
  const float columnWidth = two ? std::floor((room - kColumnGap) / 2) : room;
  // Both columns start level. In one-column layout the second height stays at this start, so the
  // footer's max() below picks the first.
  float columnY[2] = {*y, *y};
  for (const TocSection& section : sections) {
    // Reference sections go to the right column if there are two; otherwise all sections share
    // column 0 in library order.
    const int c = two && section.reference ? 1 : 0;
    const float cx = x0 + static_cast<float>(c) * (columnWidth + kColumnGap);
    const float cr = cx + columnWidth;
    const float top = columnY[c] + (t ? 12 : 8);
    addStaticText(kRoleHeading, targetName("help.section.", section.title).c_str(), section.title, cx, top, cr,
                  top + 20);
    float at = top;
    flowWords(section.title, kSectionFont, t ? 13.f : 11.f, Ink::Secondary, cx + 8, cr, &at);
    for (const TocEntry& entry : section.entries) {
      const float entryTop = at;
      const float indent = entry.child ? 18 : 0;
      const uint32_t font = entry.child ? kChildFont : 0;
      const float size = entry.child ? body - 1 : body;
      // The index goes both to the text ops and to the row's target, so the drawn words and the
      // pressed row lead to the same link.
      const int32_t link = addLink(entry.slug);
      float a = 0;
      float d = 0;
      textMetrics(font, size, &a, &d);
      // The width must match the span from x0 to x1 given to the ops below, or lines broken to fit
      // here would be clipped there.
      const std::vector<std::string> lines = entryLines(font, size, entry.title, cr - 8 - (cx + 8 + indent));
      const float n = static_cast<float>(lines.size());
      const float pitch = std::round(size * 1.3f);
      const float least = t ? 44.f : entry.child ? 24.f : 28.f;
      // A row grows with its lines but keeps a least height. At size 13 without touch the pitch is
      // round(16.9) = 17: one line needs 6 + 17 = 23 and gets 28, two lines need 6 + 34 = 40 and
      // get 40.
      const float row = std::max(least, (t ? 12.f : 6.f) + n * pitch);
      for (size_t k = 0; k < lines.size(); ++k) {
        Op op;
        op.font = font;
        op.size = size;
        op.ink = entry.child ? Ink::Secondary : Ink::Text;
        op.flags = TVU_CLIP_END;
        op.x0 = cx + 8 + indent;
        op.x1 = cr - 8;
        // Centres the block of n lines in the row, then puts each baseline so that ascent and
        // descent together sit in the middle of their pitch.
        op.y0 = std::round(entryTop + (row - n * pitch) / 2 + static_cast<float>(k) * pitch + (a + pitch - d) / 2);
        op.textOffset = addText(lines[k]);
        op.textLength = static_cast<uint32_t>(lines[k].size());
        op.link = link;
        ops.push_back(op);
      }
      // The target spans the full column and row height, not just the words, so a press beside a
      // short title still counts.
      const int32_t target = targets.add(-1, kRoleLink, targetName("help.entry.", entry.slug).c_str(),
                                         entry.title.c_str(), cx, entryTop, cr, entryTop + row, kActionPress);
      Target& tg = targets.targets[target];
      tg.layer = kContentLayer;
      tg.data[0] = Link;
      tg.data[1] = static_cast<uint32_t>(link);
      tg.flags |= kRowLink;
      at = entryTop + row;
    }
    // The next section of this column starts from here; the other column's height is untouched.
    columnY[c] = at;
  }

  // The footer: the maker's mail and social addresses.
  const float r = std::max(columnY[0], columnY[1]) + (t ? 16 : 14);
  Op rule;
  rule.shape = Shape::Line;
  rule.ink = Ink::Separator;
  rule.size = 1;
  rule.x0 = x0;
  rule.x1 = x1;
  rule.y0 = rule.y1 = r;
  ops.push_back(rule);
  const kit::Type bodyType = kit::type(kit::TypeRole::Body, touch ? kit::Density::Touch : kit::Density::Regular);
  float a = 0;
  float d = 0;
  textMetrics(bodyType.font, bodyType.size, &a, &d);
  const float g = t ? 44 : 28;
  const float left = x0 + 8;
  const float right = x1 - 8;
  float lineTop = r + (t ? 0 : 6);
  float x = left;
  const std::string mailLink = std::string("mailto:") + prefs::maker::kMail;
  struct Item {
    const char* name;
    const char* label;
    const char* value;
    std::string link;
  };
  const Item items[] = {{"help.foot.contact", contactLabel.text(), prefs::maker::kMail, mailLink},
                        {"help.foot.bluesky", blueskyLabel.text(), prefs::maker::kSocialHandle,
                         prefs::maker::kSocialProfile}};
  // Kept outside the loop because the page's bottom is taken from the last value's line, which may
  // lie below its label's line.
  float valueTop = lineTop;
  for (const Item& item : items) {
    const auto labelLength = static_cast<uint32_t>(std::strlen(item.label));
    const auto valueLength = static_cast<uint32_t>(std::strlen(item.value));
    const float lw = measure(bodyType.font, bodyType.size, item.label, labelLength);
    const float vw = measure(bodyType.font, bodyType.size, item.value, valueLength);
    // Label and value wrap together to a new line. An item already at the left edge is not
    // wrapped, since a new line would give it no more room.
    if (x > left && x + lw + 5 + vw > right) {
      lineTop += g;
      x = left;
    }
    const auto baselineAt = [&](float top) { return std::round(top + (a + g - d) / 2); };
    Op label;
    label.font = bodyType.font;
    label.size = bodyType.size;
    label.ink = Ink::Secondary;
    label.flags = TVU_CLIP_END;
    label.x0 = x;
    label.x1 = std::min(right, x + lw);
    label.y0 = baselineAt(lineTop);
    label.textOffset = addText(item.label);
    label.textLength = labelLength;
    ops.push_back(label);
    float vx = x + lw + 5;
    float itemX = x;
    valueTop = lineTop;
    // True when label and value do not fit side by side even so; the value then drops alone to the
    // next line, at the left edge.
    const bool moved = vx + vw > right;
    if (moved) {
      valueTop = lineTop + g;
      vx = left;
      itemX = left;
    }
    const int32_t link = addLink(item.link);
    // Copies font, size and clipping from the label; ink, place, text and link must then each be
    // set again.
    Op value = label;
    value.ink = Ink::Link;
    value.x0 = vx;
    value.x1 = std::min(right, vx + vw);
    value.y0 = baselineAt(valueTop);
    value.textOffset = addText(item.value);
    value.textLength = valueLength;
    value.link = link;
    ops.push_back(value);
    const std::string text = std::string(item.label) + " " + item.value;
    // One target covers label and value. If the value moved down, it starts at the left edge and
    // is two lines high.
    const int32_t target = targets.add(-1, kRoleLink, item.name, text.c_str(), itemX, lineTop,
                                       std::min(right, vx + vw), valueTop + g, kActionPress);
    targets.targets[target].layer = kContentLayer;
    targets.targets[target].data[0] = Link;
    targets.targets[target].data[1] = static_cast<uint32_t>(link);
    // After a moved value, x = right makes the next item fail the width test and wrap. With g = 28
    // and a first label at r + 6, its value is at r + 34 and the next item starts at r + 62.
    if (moved) {
      lineTop = valueTop;
      x = right;
    } else {
      x = vx + vw + (t ? 24 : 18);
    }
  }
  *y = valueTop + g;
}

// Lays out a count line and then one pressable row per hit, moving y past each.
void HelpView::flowSearch(float x0, float x1, float* y) {
  const bool t = touch != 0;
  const kit::Density density = t ? kit::Density::Touch : kit::Density::Regular;
  const float body = kit::type(kit::TypeRole::Body, density).size;
  const float small = kit::type(kit::TypeRole::Caption, density).size;
  const std::vector<SearchHit> hits = library().search(query, kViewSearchLimit);
  char line[256];
  // The count is that of the hits returned, so it cannot tell of matches left out by the limit
  // passed to the search.
  const L10nArg arguments[] = {{"count", 1, nullptr, static_cast<int64_t>(hits.size())},
                               {"query", 0, query.c_str(), 0}};
  if (hits.empty()) {
    // The hash and the text beside it are of the same string; change both together.
    const char* format = l10nLookup(l10nHash("No results for \u201C{query}\u201D"), "No results for \u201C{query}\u201D");
    l10nFormat(line, sizeof line, format, arguments, 2);
  } else {
    const char* format =
        l10nLookupPlural(l10nHash("{count} result for \u201C{query}\u201D"), "{count} result for \u201C{query}\u201D",
                         "{count} results for \u201C{query}\u201D", static_cast<int64_t>(hits.size()));
    l10nFormat(line, sizeof line, format, arguments, 2);
  }
  addStaticText(kRoleText, "help.search.count", line, x0, *y, x1, *y + 18);
  flowWords(line, kSmallFont, small, Ink::Secondary, x0, x1, y);
  *y += t ? 10 : 6;
  for (size_t i = 0; i < hits.size(); ++i) {
    const SearchHit& hit = hits[i];
    // Taken before the padding is added, so the target includes the padding above and below the
    // words.
    const float top = *y;
    const int32_t link = addLink(hit.anchor.empty() ? hit.slug : hit.slug + "#" + hit.anchor);
    *y += t ? 8 : 6;
    flowWords(hit.title, 1, body, Ink::Link, x0 + 10, x1 - 10, y);
    flowWords(hit.section, kSmallFont, small, Ink::Tertiary, x0 + 10, x1 - 10, y);
    // An empty text still takes one line in flowRuns, so the check keeps a hit without a snippet
    // from getting a blank line.
    if (!hit.snippet.empty()) flowWords(hit.snippet, 0, body, Ink::Secondary, x0 + 10, x1 - 10, y);
    *y += t ? 8 : 6;
    char name[32];
    std::snprintf(name, sizeof name, "help.hit.%zu", i);
    // Added after the words are set, because the row's bottom is known only then.
    const int32_t target = targets.add(-1, kRoleLink, name, hit.title.c_str(), x0, top, x1, *y, kActionPress);
    targets.setValue(target, hit.snippet.c_str());
    Target& tg = targets.targets[target];
    tg.layer = kContentLayer;
    tg.data[0] = Link;
    tg.data[1] = static_cast<uint32_t>(link);
    tg.flags |= kRowLink;
  }
}

}  // namespace tvu::help
