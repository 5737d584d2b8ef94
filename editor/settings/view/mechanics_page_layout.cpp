// Page 4, "Mechanics": the library's mechanics as cards with an Add button,
// narrowed by a category chip and a search of every word, and a footer that
// counts the ones the project has whatever the page shows.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/mechanics_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Lays out the page in one pass from top to bottom: the cursor y moves past each block, and the
// bottom of the last one is returned. putItem appends what is drawn to items, while add makes a
// target that can be hit and returns its index. The category filter is a number, 0 for all and
// otherwise one more than a place in mechanics::categories(), so the chips and the card loop must
// count alike. The filter, the search text and the project document are only read here.
constexpr uint32_t kMechanicSummaryLines = 3;
constexpr float kChipGap = 6;
// The cover takes this share of the content width until it meets the cap below: a width of 310
// gives a cover of 130 by 73, while 600 stops at 168 by 95, or at 208 by 117 on touch.
constexpr float kMechanicCoverShare = 0.42f;
constexpr float kCover[2] = {168, 208};  // regular, touch
constexpr float kTagPad = 8;

// The categories some library mechanic has, in the category list's order, with their filter numbers.
std::vector<std::pair<uint32_t, std::string>> categoriesInUse() {
  std::vector<std::pair<uint32_t, std::string>> used;
  const std::vector<std::string>& all = mechanics::categories();
  const packs::Library& library = packs::library();
  for (uint32_t i = 0; i < all.size(); ++i) {
    const bool any = std::any_of(library.mechanics.begin(), library.mechanics.end(),
                                 [&](const packs::Mechanic& m) { return m.category == all[i]; });
    // The number is the place in the full list plus one, so unused categories do not shift it:
    // with only the first and third in use, the result holds 1 and 3. A mechanic whose category is
    // not in the list gets no chip and shows only under All.
    if (any) used.emplace_back(i + 1, all[i]);
  }
  return used;
}

}  // namespace

float ProjectSettingsView::layoutMechanics(const kit::Painter& p, float left, float right, float top) {
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const bool large = density() == kit::Density::Touch;
  float y = wrapped(p, kItemBody, fonts.body, mechanicsIntroWords(), "mechanics.intro", left, top, right, kIntroLines) +
            kCardGap;
  const packs::Library& library = packs::library();
  // An empty library ends the page here, with no chips, search field or footer.
  if (library.mechanics.empty()) return wrapped(p, kItemLine, fonts.body, noMechanicsWords(), "mechanics.none", left, y, right, 1);

  // The filter chips, wrapping onto new rows.
  std::vector<std::pair<uint32_t, std::string>> chips = {{0, "all"}};
  for (const auto& used : categoriesInUse()) chips.push_back(used);
  float x = left;
  for (const auto& [number, key] : chips) {
    const std::string label = number == 0 ? allWords() : mechanics::categoryName(key);
    const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, label.c_str(), kit::Icon::None, false);
    // A chip wraps only when another stands before it on the row, so one wider than the page
    // leaves no empty row above itself.
    if (x > left && x + w > right) {
      x = left;
      y += s.buttonHeight + kChipGap;
    }
    add(kRoleButton, kTypeMechanicFilter, number, ("mechanics.filter." + key).c_str(), label.c_str(), x, y, x + w,
        y + s.buttonHeight, number == filter ? uint32_t{kTargetSelected} : 0u, kLayerContent);
    x += w + kChipGap;
  }
  y += s.buttonHeight + kCardGap;

  const int32_t field = add(kRoleTextField, kTypeMechanicSearch, kFieldSearch, "mechanics.search",
                            searchMechanicsWords(), left, y, right, y + s.fieldHeight, 0, kLayerContent);
  targets.setValue(field, search.c_str());
  y += s.fieldHeight + kCardGap;

  const std::vector<std::string>& categories = mechanics::categories();
  const float coverWidth = std::min(std::floor(kMechanicCoverShare * (right - left)), kCover[large ? 1 : 0]);
  const float coverHeight = std::round(coverWidth * 9 / 16);
  bool shown = false;
  for (uint32_t i = 0; i < library.mechanics.size(); ++i) {
    const packs::Mechanic& m = library.mechanics[i];
    // The size test must come before the lookup: filter 3 compares with categories[2], and a
    // filter past the end of the list hides all cards instead of reading out of range.
    if (filter != 0 && (filter > categories.size() || m.category != categories[filter - 1])) continue;
    if (!mechanics::matches(m, search)) continue;
    shown = true;
    const bool inProject = doc.mechanicIndex(m.id) != kNoLink;
    const std::string title = mechanics::title(m);
    const std::string summary = mechanics::line(m);
    // The card must be added before its contents to lie under them, but its height is known only
    // after them. It starts with no height, and its index is kept so that the bottom can be filled
    // in at the end.
    const size_t cardItem = items.size();
    putItem(kItemCard, left, y, right, y, "");
    // The card lies under its button: added first, it is found only where the button is not.
    const int32_t card = add(kRoleButton, kTypeMechanicCard, i, ("mechanics." + m.id).c_str(), title.c_str(), left,
                             y, right, y, 0, kLayerContent);
    // The target carries the whole summary, while the drawn text stops after kMechanicSummaryLines
    // lines.
    targets.setValue(card, summary.c_str());
    const float coverLeft = left + kCardPad;
    const float coverTop = y + kCardPad;
    // Without a cover the space stays reserved, so the titles of all cards start at the same x.
    if (m.cover != 0) putItem(kItemPicture, coverLeft, coverTop, coverLeft + coverWidth, coverTop + coverHeight, "", 1, m.cover);
    const float textLeft = coverLeft + coverWidth + kCoverToText;
    const char* buttonText = inProject ? addedWords() : addWords();
    const kit::ButtonKind kind = inProject ? kit::ButtonKind::Plain : kit::ButtonKind::Secondary;
    const float buttonWidth =
        kit::buttonWidth(p, kind, buttonText, inProject ? kit::Icon::Success : kit::Icon::Add, false);
    const float buttonRight = right - kCardPad;
    const float textRight = buttonRight - buttonWidth - kCardPad;
    float ty = coverTop;
    putItem(kItemBold, textLeft, ty, textRight, ty + fonts.bodyLine, title);
    ty += fonts.bodyLine;
    for (const std::string& line : kit::wrapLines(p, fonts.caption, summary.c_str(), textRight - textLeft, kMechanicSummaryLines)) {
      putItem(kItemSmall, textLeft, ty, textRight, ty + fonts.smallLine, line);
      ty += fonts.smallLine;
    }
    const char* category = mechanics::categoryName(m.category);
    if (category[0] != '\0') {
      const float tagWidth = std::ceil(p.measure(fonts.caption, category).width) + 2 * kTagPad;
      putItem(kItemChip, textLeft, ty + 2, textLeft + tagWidth, ty + fonts.smallLine + 4, category);
      ty += fonts.smallLine + 6;
    }
    // The button ends level with the cover unless the text reaches too far down. With a cover 95
    // high and a button of 28, text of 60 gives max(88, 95) = 95, and text of 80 pushes the bottom
    // to 108.
    const float buttonBottom = std::max(ty + s.buttonHeight, coverTop + coverHeight);
    const std::string label = inProject ? openMechanicWords(title) : addMechanicWords(title);
    const int32_t button = add(kRoleButton, kTypeMechanicAdd, i, ("mechanics." + m.id + ".add").c_str(), label.c_str(),
                               buttonRight - buttonWidth, buttonBottom - s.buttonHeight, buttonRight, buttonBottom, 0,
                               kLayerContent);
    targets.setValue(button, buttonText);
    const float cardBottom = buttonBottom + kCardPad;
    // The drawn card and its target must get the same bottom, or presses would not match what is
    // seen.
    items[cardItem].bottom = cardBottom;
    targets.targets[card].y1 = cardBottom;
    y = cardBottom + kCardGap;
  }
  if (!shown) {
    y = wrapped(p, kItemLine, fonts.body, noMechanicMatchesWords(), "mechanics.nomatch", left, y, right, 1) + kCardGap;
  }
  int64_t inProject = 0;
  // This walks the library, not the project's own list, so a project mechanic that the library
  // lacks is not counted.
  for (const packs::Mechanic& m : library.mechanics) inProject += doc.mechanicIndex(m.id) != kNoLink ? 1 : 0;
  const std::string footer = inThisProjectCount(inProject) + " \u00B7 " + moreMechanicsWords();
  return wrapped(p, kItemSmall, fonts.caption, footer.c_str(), "mechanics.footer", left, y, right, kIntroLines);
}

}  // namespace tvu::settings
