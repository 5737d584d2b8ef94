// The home page's layout: the header, the notice banners and the bands of
// projects, starters, games and snippets, recorded as targets, marks and cards
// that the drawing replays.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/base/l10n.h"
#include "editor/home/basics/home_tables.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::home {
namespace {

// A band shows one row, and a card's index travels in 16 bits of its target's value.
constexpr size_t kMostCards = 0xFFFF;

// Font height plus a little leading, rounded up so that lines step by whole units: an ascent of
// 11.2 and a descent of 3.1 give 18.3 with the mouse's 4, so 19.
float lineHeight(const kit::Painter& p, kit::Type type, bool touch) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return std::ceil(m.ascent + m.descent + (touch ? 5.0f : 4.0f));
}

}  // namespace

// Both sets are filled by position, so their order must follow the fields of Metrics, and a new
// field needs a number in each.
HomeView::Metrics HomeView::metrics() const {
  if (touch) return {32, 28, 56, 232, 16, 32, 44, 20, 18, 24};
  return {24, 20, 40, 196, 14, 26, 32, 17, 15, 20};
}

// Games go into two columns only in a window taller than it is wide, and only with enough room:
// without touch, a width of 454 leaves 406 and just qualifies.
bool HomeView::gamesGrid() const { return height > width && width - (touch ? 64 : 48) >= (touch ? 480 : 406); }

// The 84 and 72 are the six gaps between seven cards. At 960 wide without touch, 960 - 48 - 72
// leaves 840, or 120 for each card, the least the grid accepts.
bool HomeView::startersGrid() const { return width - (touch ? 64.0f : 48.0f) - (touch ? 84.0f : 72.0f) >= 840; }

// Records one target and returns its index, not its id. The index serves as the parent of later
// controls and holds until the next layout clears the list. The type and value stored here are
// what activate() reads back.
int32_t HomeView::control(int32_t parent, uint32_t layer, uint32_t role, uint32_t type, uint32_t value,
                          const std::string& name, const std::string& label, float x0, float y0, float x1, float y1,
                          bool scrolls, uint32_t state, uint32_t actions) {
  // Behind a sheet the page is neither hit nor reachable by keyboard.
  if ((layer == kPageLayer || layer == kStripLayer) && sheet != kSheetNone) actions = 0;
  const int32_t at = targets.add(parent, role, name.c_str(), label.c_str(), x0, y0, x1, y1, actions);
  Target& t = targets.targets[at];
  t.layer = layer;
  t.data[0] = type;
  t.data[1] = value;
  t.flags |= state;
  t.scrolls = scrolls ? 1 : 0;
  return at;
}

// The y given is the text's baseline, not its top. Empty text records nothing, so callers needn't
// test for it.
void HomeView::words(uint32_t layer, float x, float y, kit::Type type, uint32_t flags, const std::string& text,
                     uint32_t Theme::* color, float rightEdge, float alpha) {
  if (text.empty()) return;
  Mark m;
  m.kind = 2;
  m.layer = static_cast<uint8_t>(layer);
  m.color = color;
  m.alpha = alpha;
  m.x0 = x;
  m.y0 = y;
  m.x1 = rightEdge;
  m.style = type;
  // A rightEdge of 0 means the text has no limit; flag 8 is added only along with a real edge, so
  // the two always agree.
  m.data = flags | (rightEdge > 0 ? 8u : 0u);
  m.text = text;
  marks.push_back(std::move(m));
}

void HomeView::rect(uint32_t layer, float x0, float y0, float x1, float y1, float radius, uint32_t Theme::* color,
                    float alpha, bool outline) {
  Mark m;
  m.kind = outline ? 1 : 0;
  m.layer = static_cast<uint8_t>(layer);
  m.color = color;
  m.alpha = alpha;
  m.x0 = x0;
  m.y0 = y0;
  m.x1 = x1;
  m.y1 = y1;
  m.radius = radius;
  marks.push_back(std::move(m));
}

// Here y is the top of the first line, and the ascent is added to reach its baseline. The result
// is the height used, so a caller can go on below it; the line count is optional.
float HomeView::para(const kit::Painter& p, uint32_t layer, float x, float y, float width, kit::Type type,
                     const std::string& text, uint32_t Theme::* color, uint32_t* lines) {
  const std::vector<std::string> wrapped = kit::wrapLines(p, type, text.c_str(), width, kit::kWrapLinesLimit);
  const float ascent = p.measure(type, "Ag").ascent;
  const float step = lineHeight(p, type, touch);
  for (size_t i = 0; i < wrapped.size(); ++i) {
    words(layer, x, y + ascent + static_cast<float>(i) * step, type, 0, wrapped[i], color, 0, 1);
  }
  if (lines) *lines = static_cast<uint32_t>(wrapped.size());
  return step * static_cast<float>(wrapped.size());
}

// Rebuilds everything from nothing, so indexes and references into the targets from an earlier
// layout no longer hold. The page comes first, then the sheet or the What's New panel, so what
// lies on top is recorded later.
void HomeView::layout() {
  targets.clear();
  marks.clear();
  cards.clear();
  ++layoutCount;
  laidOutGeneration = model.generation;
  releaseUnusedCovers();
  // The painter needs a buffer to write to, but nothing in this one is kept: layout uses the
  // painter to measure, and the buffer is destroyed at the end.
  CommandBuffer scratch;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(scratch, *theme, View::platform, density);
  takeLaunchOffer();
  // layoutPage() leaves the page's height in contentHeight. It is set aside here and put back only
  // when no sheet is up; with a sheet, the content height starts out equal to the view's.
  float pageHeight = height;
  if (!saveOnly) {
    layoutPage(p);
    pageHeight = contentHeight;
  }
  contentHeight = height;
  listRect = {};
  switch (sheet) {
    case kSheetSetup: layoutSetup(p); break;
    case kSheetBrowser: layoutBrowser(p); break;
    case kSheetCantOpen:
    case kSheetReplace: layoutAlert(p); break;
    case kSheetSave: layoutSave(p); break;
    default: break;
  }
  if (sheet == kSheetNone) {
    contentHeight = pageHeight;
    focusedSheet = 0;
    if (!saveOnly && whatsNew.shown) layoutWhatsNew(p);
  }
  scratch.destroy();
}

// Places the icon, the title and the two buttons, and returns the y where the next part may start.
// On the Mac the title takes touch sizes and a height of 56, while the buttons keep the painter's
// own density.
float HomeView::layoutHeader(const kit::Painter& p) {
  const Metrics m = metrics();
  const bool mac = platformKind == kPlatformMac;
  const kit::Density titleDensity = mac ? kit::Density::Touch : p.density;
  const float header = mac ? 56 : m.headerHeight;
  const float top = m.top;
  float titleX = m.margin;
  // The icon needs both an id and a cover the model can supply. Otherwise the title starts at the
  // margin, with no hole left for it.
  if (model.appIcon != 0 && model.cover(model.appIcon)) {
    Mark icon;
    icon.kind = 5;
    icon.data = model.appIcon;
    icon.x0 = m.margin;
    icon.y0 = top + std::round((header - 48) / 2);
    icon.x1 = icon.x0 + 48;
    icon.y1 = icon.y0 + 48;
    icon.radius = 11;
    marks.push_back(icon);
    titleX = m.margin + 48 + 14;
  }
  const kit::Type titleType = kit::type(kit::TypeRole::LargeTitle, titleDensity);
  const kit::Type subType = kit::type(kit::TypeRole::Caption, titleDensity);
  const TVUTextMetrics t0 = p.measure(titleType, "Ag");
  const TVUTextMetrics t5 = p.measure(subType, "Ag");
  // Centres the two lines as one block, then goes down by the ascent to the baseline. In a header
  // of 56, a title of 24 + 6 over a subtitle of 10 + 3 leaves 13, so the block starts 7 down and
  // the baseline is at 31.
  const float titleBase = top + std::round((header - (t0.ascent + t0.descent + t5.ascent + t5.descent)) / 2) + t0.ascent;
  const std::string title = "Tavlo";
  const std::string subtitle = tr("Game-Making Studio");
  words(kPageLayer, titleX, titleBase, titleType, 0, title, &Theme::text, 0, 1);
  words(kPageLayer, titleX, titleBase + t0.descent + t5.ascent, subType, 0, subtitle, &Theme::textSecondary, 0, 1);
  const float titleRight =
      titleX + std::ceil(std::max(p.measure(titleType, title.c_str()).width, p.measure(subType, subtitle.c_str()).width));
  // The heading has no actions: it names the icon and title as one element and can't be pressed.
  control(-1, kPageLayer, kRoleHeading, 0, 0, "home.title", "Tavlo", m.margin, top, titleRight, top + header, true, 0,
          0);

  const std::string newLabel = mac ? tr("New Project\u2026") : tr("New Project");
  const std::string openLabel = tr("Open\u2026");
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  const float right = width - m.margin;
  const uint32_t actions = sheet == kSheetNone ? static_cast<uint32_t>(kActionPress) : 0u;
  float newW = kit::buttonWidth(p, kit::ButtonKind::Primary, newLabel.c_str(), kit::Icon::Add, false);
  float openW = kit::buttonWidth(p, kit::ButtonKind::Secondary, openLabel.c_str(), kit::Icon::Files, false);
  headerIcons = true;
  float newX = right - newW;
  float openX = newX - 12 - openW;
  float newY = top + std::round((header - controlHeight) / 2);
  float openY = newY;
  float below = top + header;
  // With less than 16 between the title and the Open button, both buttons move to a row of their
  // own under the header.
  if (titleRight + 16 > openX) {
    const float row = top + header + (touch ? 12 : 8);
    const float room = width - 2 * m.margin;
    bool fits = newW + openW + 12 <= room;
    // The row is tried with icons, then without, then without icons in the compact form. With 300
    // to fill, 160 + 150 + 12 is too wide, but 140 + 130 + 12 = 282 fits and ends the search.
    for (int attempt = 0; !fits && attempt < 2; ++attempt) {
      // Records that the widths were measured without icons; buttons shown with icons would no
      // longer match them.
      headerIcons = false;
      const bool compact = attempt == 1;
      newW = kit::buttonWidth(p, kit::ButtonKind::Primary, newLabel.c_str(), kit::Icon::None, compact);
      openW = kit::buttonWidth(p, kit::ButtonKind::Secondary, openLabel.c_str(), kit::Icon::None, compact);
      fits = newW + openW + 12 <= room;
    }
    newX = right - newW;
    newY = row;
    openY = row;
    if (fits) {
      openX = newX - 12 - openW;
      below = row + controlHeight;
    } else {
      // When even the compact pair is too wide, the buttons are stacked at the right margin, with
      // Open above and New Project 8 below it.
      openX = right - openW;
      newY = row + controlHeight + 8;
      below = newY + controlHeight;
    }
  }
  // Open is added before New Project, so the targets run left to right in one row and top to
  // bottom when stacked.
  control(-1, kPageLayer, kRoleButton, 2, 0, "home.open", openLabel, openX, openY, openX + openW,
          openY + controlHeight, true, 0, actions);
  control(-1, kPageLayer, kRoleButton, 1, 0, "home.new", newLabel, newX, newY, newX + newW, newY + controlHeight, true,
          0, actions);
  return below + (touch ? 16 : 12);
}

// One layout serves two notices: the browser storage warning, and the note about a converted
// project, which also has a close button. Returns the bottom of the box, without any gap.
float HomeView::layoutBanner(const kit::Painter& p, float y, bool storage) {
  const Metrics m = metrics();
  const float glyph = touch ? 20 : 18;
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  const kit::Type type = kit::type(kit::TypeRole::Label, p.density);
  const std::string message =
      storage ? tr("Your projects are kept in this browser only. Clearing this site's data deletes them. Download a "
                   "copy now and then.")
              : convertedWords();
  std::string button;
  if (storage) {
    button = tr("Download All");
  } else if (platformKind == kPlatformMac) {
    button = tr("Show in Finder");
  } else if (platformKind == kPlatformWindows) {
    // Platform 1 is the Linux shell here, whose file browser is not Explorer.
    button = tr("Show in File Manager");
  } else {
    button = tr("Show in Files");
  }
  const kit::ButtonKind kind = storage ? kit::ButtonKind::Secondary : kit::ButtonKind::Plain;
  const float buttonW = kit::buttonWidth(p, kind, button.c_str(), kit::Icon::None, false);
  // Positions are worked out from the right edge inwards. The converted notice gives up another 4
  // plus a square as wide as a button is high, for its close button.
  float buttonsLeft = width - m.margin - 12 - buttonW;
  if (!storage) buttonsLeft -= 4 + controlHeight;
  const float textX = m.margin + 12 + glyph + 10;
  // In a narrow window the space left of the buttons can shrink to nothing or below, so wrapping
  // is given at least 40.
  const float textW = std::max(40.0f, buttonsLeft - 12 - textX);
  const std::vector<std::string> lines = kit::wrapLines(p, type, message.c_str(), textW, 8);
  const float step = lineHeight(p, type, touch);
  const float textH = step * static_cast<float>(lines.size());
  // The taller of text and button sets the height: three lines of 19 are 57, more than a button of
  // 32, so without touch the box is 20 + 57 = 77 high.
  const float boxH = (touch ? 24 : 20) + std::max(controlHeight, textH);
  rect(kPageLayer, m.margin, y, width - m.margin, y + boxH, 12, &Theme::raised, 1, false);
  rect(kPageLayer, m.margin, y, width - m.margin, y + boxH, 12, &Theme::separator, 1, true);
  const float mid = y + boxH / 2;
  Mark icon;
  icon.kind = 3;
  icon.icon = static_cast<uint8_t>(storage ? kit::Icon::Browser : kit::Icon::Files);
  icon.color = storage ? &Theme::warning : &Theme::accent;
  icon.x0 = m.margin + 12 + glyph / 2;
  icon.y0 = mid;
  icon.radius = glyph;
  marks.push_back(icon);
  const float ascent = p.measure(type, "Ag").ascent;
  for (size_t i = 0; i < lines.size(); ++i) {
    words(kPageLayer, textX, mid - textH / 2 + ascent + static_cast<float>(i) * step, type, 0, lines[i], &Theme::text,
          0, 1);
  }
  const uint32_t actions = sheet == kSheetNone ? static_cast<uint32_t>(kActionPress) : 0u;
  // The box carries the whole message as one text element, since the wrapped lines are only marks.
  // Its index becomes the parent of the buttons.
  const int32_t box = control(-1, kPageLayer, kRoleText, 0, 0, storage ? "home.storage" : "home.converted", message,
                              m.margin, y, width - m.margin, y + boxH, true, 0, 0);
  const float by = mid - controlHeight / 2;
  control(box, kPageLayer, kRoleButton, storage ? 31 : 32, 0, storage ? "home.download-all" : "home.converted.show",
          button, buttonsLeft, by, buttonsLeft + buttonW, by + controlHeight, true, 0, actions);
  if (!storage) {
    const float x1 = width - m.margin - 12;
    control(box, kPageLayer, kRoleButton, 33, 0, "home.converted.close", tr("Close"), x1 - controlHeight, by, x1,
            by + controlHeight, true, 0, actions);
  }
  return y + boxH;
}

// Lays out a band's heading row and returns the index of its group target, with the top of the
// card row in rowTop. The group starts with no height, so the caller must set its y1 once the
// cards are placed.
int32_t HomeView::layoutBand(const kit::Painter& p, float y, uint32_t band, const std::string& name,
                             const std::string& title, const std::string& subtitle, const std::string& more,
                             uint32_t moreValue, float* rowTop) {
  const Metrics m = metrics();
  const int32_t at = control(-1, kPageLayer, kRoleGroup, 0, band, name, title, m.margin, y, width - m.margin, y, true,
                             0, 0);
  const kit::Type titleType = kit::type(kit::TypeRole::Title, p.density);
  const kit::Type subType = kit::type(kit::TypeRole::Caption, p.density);
  const kit::Type linkType = kit::type(kit::TypeRole::Label, p.density);
  const float right = width - m.margin;
  const float titleW = p.measure(titleType, title.c_str()).width;
  const float linkW = more.empty() ? 0 : p.measure(linkType, more.c_str()).width + 18 + 6;
  // The link drops below the title when they can't stand 16 apart. With a margin of 24, a title of
  // 120 and a link of 110, the row needs 270, so a right edge at 240 sends the link down.
  const bool linkBelow = !more.empty() && m.margin + titleW + 16 + linkW > right;
  const float linkLeft = linkBelow || more.empty() ? right : right - linkW;
  // The title gets a right edge only when it is wider than the band; otherwise 0 leaves it
  // unlimited.
  words(kPageLayer, m.margin, p.baseline(titleType, y, y + m.bandHeader), titleType, 0, title, &Theme::text,
        m.margin + titleW > right ? right : 0, 1);
  if (!subtitle.empty()) {
    const float subX = m.margin + titleW + 12;
    // The subtitle is shown whole or not at all: it must end at least 16 before the link, or
    // before the right edge when no link shares the row.
    if (subX + p.measure(subType, subtitle.c_str()).width + 16 <= linkLeft) {
      words(kPageLayer, subX, p.baseline(titleType, y, y + m.bandHeader), subType, 0, subtitle,
            &Theme::textSecondary, 0, 1);
    }
  }
  float extra = 0;
  if (!more.empty()) {
    const uint32_t actions = sheet == kSheetNone ? static_cast<uint32_t>(kActionPress) : 0u;
    float lx = right - linkW;
    float ly = y + 4;
    if (linkBelow) {
      lx = m.margin - 6;
      ly = y + m.bandHeader;
      // A link on its own line pushes the cards down by exactly the link's height.
      extra = m.bandHeader - 8;
    }
    char linkName[32];
    std::snprintf(linkName, sizeof linkName, "home.more.%u", band);
    control(at, kPageLayer, kRoleLink, 4, moreValue, linkName, more, lx, ly, lx + linkW, ly + m.bandHeader - 8, true,
            0, actions);
  }
  *rowTop = y + m.bandHeader + extra + (touch ? 8 : 6);
  return at;
}

// Records a card with its target and returns the height it takes. The kind decides the shape: 0 is
// a project, 1 a game, 3 a radio choice, 4 a snippet group and 5 a starter on the page. A game may
// also get a link as a second target.
float HomeView::layoutCard(const kit::Painter& p, uint8_t cardKind, uint32_t band, uint32_t index, uint32_t layer,
                           bool scrolls, float x, float y, float w, const std::string& title,
                           const std::string& caption, uint32_t cover, uint32_t flags, const std::string& name,
                           int32_t parent, float sideWidth) {
  const Metrics m = metrics();
  Card card;
  card.kind = cardKind;
  card.title = title;
  card.caption = caption;
  card.cover = cover;
  card.flags = flags;
  float h = 0;
  float textW = w;
  // With a usable sideWidth the cover stands on the left and the text beside it, and the cover
  // alone sets the height: 320 wide gives 180. Otherwise the text goes underneath.
  if (sideWidth > 0 && sideWidth < w) {
    card.sideWidth = sideWidth;
    card.coverHeight = std::round(9 * sideWidth / 16);
    textW = w - sideWidth - m.gap;
    const std::vector<std::string> lines =
        kit::wrapLines(p, kit::type(kit::TypeRole::Caption, p.density), caption.c_str(), textW, 4);
    card.sideLines = static_cast<uint32_t>(std::min<size_t>(lines.size(), 4));
    h = card.coverHeight;
  } else {
    // Covers are 16 by 9, rounded to whole units: a card 196 wide gets 110.25, so 110.
    card.coverHeight = std::round(9 * w / 16);
    h = card.coverHeight + 8 + m.titleLine;
    // A caption's line is kept free even when it is empty, so cards in a row stay equally high;
    // only kinds 3 and 5 give it up.
    if (!((cardKind == 3 || cardKind == 5) && caption.empty())) h += m.captionLine;
    // Every game card laid out this way keeps a line for the "Make One Like This" link, whether or
    // not a starter matches, so a row of games stays level.
    if (cardKind == 1) h += m.captionLine;
  }
  // These numbers must agree with the control types that activate() switches on; stripMax(),
  // stripPitch() and revealInStrip() also look for 35.
  uint32_t type = 5;
  if (cardKind == 3) type = 11;
  if (cardKind == 4) type = 6;
  if (cardKind == 5) type = 35;
  // The fourth game is 3 | 1 << 16 = 65539, which activate() splits again into list and index. A
  // snippet group passes its bare index, since its list is always the same.
  const uint32_t value = cardKind == 4 ? index : (index | band << 16);
  const bool chosen = cardKind == 3 && name == "home.setup.starter." + setup.starter;
  const int32_t at = control(parent, layer, cardKind == 3 ? kRoleRadio : kRoleButton, type, value, name, title, x, y,
                             x + w, y + h, scrolls, chosen ? static_cast<uint32_t>(kTargetSelected) : 0u, kActionPress);
  if (!caption.empty()) targets.setValue(at, caption.c_str());
  // The card keeps the target's id, whereas the parent links use its index.
  card.target = targets.targets[at].id;
  if (cardKind == 1 && band == 1) {
    // The same game is a band card or, in the browser, a browser card.
    const std::string_view prefix = name.starts_with("home.browser.") ? "home.browser." : "home.game.";
    // Taking a substring from beyond the end throws, so the start is held to the name's length.
    // "home.game.snake" gives "snake".
    const std::string gameId = name.substr(std::min(prefix.size(), name.size()));
    const int32_t starter = starterFor(gameId);
    if (starter >= 0) {
      const std::string like = tr("Make One Like This");
      // The bold label font at caption size has no type of its own, so it is put together here to
      // measure the link.
      const kit::Type bold{kit::labelBold(p.density).font, kit::type(kit::TypeRole::Caption, p.density).size};
      const float likeW = std::min(p.measure(bold, like.c_str()).width + 4, textW);
      const float lx = card.sideWidth > 0 ? x + card.sideWidth + m.gap : x;
      // Beside a cover, the link follows the title and as many caption lines as were wrapped, at
      // most four. Under a cover, it takes the extra line added to the height above.
      const float ly = card.sideWidth > 0 ? y + static_cast<float>(card.sideLines) * m.captionLine + m.titleLine + 12
                                          : y + card.coverHeight + 8 + m.titleLine + m.captionLine;
      control(at, layer, kRoleLink, 34, static_cast<uint32_t>(starter), "home.like." + gameId, like, lx, ly,
              lx + likeW, ly + m.captionLine, scrolls, 0, kActionPress);
      card.withLike = 1;
    }
  }
  cards.push_back(std::move(card));
  return h;
}

// Returns the id of a generated cover, or 0 when there is none. Failures are cached as 0 too, so
// art that can't be used isn't parsed again at each layout.
uint32_t HomeView::artCover(const Starter& starter, uint32_t style, const std::string& palette, uint32_t seed) {
  if (starter.art.empty()) return 0;
  char key[256];
  // The seed counts only for style 1; for other styles it is written as 0, so that changing it
  // doesn't make the same picture again. A key reads like "snake|0|tavlo16|0".
  std::snprintf(key, sizeof key, "%s|%u|%s|%u", starter.id.c_str(), style, palette.c_str(), style == 1 ? seed : 0u);
  const auto cached = artCovers.find(key);
  if (cached != artCovers.end()) return cached->second;
  uint32_t id = 0;
  std::vector<art::Role> roles;
  if (art::parseArtList(starter.art.data(), starter.art.size(), &roles, nullptr) && art::canFill(roles, style)) {
    // A starter's game starts on a black screen, and its thumbnail shows that.
    std::vector<uint32_t> picture = art::cover(roles, style, palette.c_str(), seed, art::CoverGround::GameScreen);
    // Only a picture of exactly the expected size is handed to the model; anything else leaves the
    // id at 0.
    if (picture.size() == static_cast<size_t>(art::kCoverW) * static_cast<size_t>(art::kCoverH)) {
      id = model.addCover(art::kCoverW, art::kCoverH, std::move(picture));
    }
  }
  artCovers[key] = id;
  return id;
}

// A cover the item already has wins. Only without one is the starter's art drawn, in style 0 with
// a fixed palette and seed, so all callers share one cached picture.
uint32_t HomeView::starterCover(const Item& item) {
  if (item.cover != 0) return item.cover;
  const Starter* parsed = model.starter(item.id);
  return parsed ? artCover(*parsed, 0, "tavlo16", 0) : 0;
}

// Places the starters in rows of seven when the window is wide enough, and otherwise in a single
// row that scrolls sideways. Returns the bottom of the band.
float HomeView::layoutStarters(const kit::Painter& p, float y) {
  const Metrics m = metrics();
  float rowTop = 0;
  const int32_t band = layoutBand(p, y, 3, "home.band.starters", tr("Start from a game"),
                                  tr("Pick one to make it yours. It opens unsaved."), "", 0, &rowTop);
  const std::vector<size_t> shown = homeStarters();
  const std::vector<Item>& starters = model.lists[TVU_HOME_STARTERS];
  const bool grid = startersGrid();
  const float gap = touch ? 14 : 12;
  const float available = width - 2 * m.margin;
  // Rounded down so that seven cards and six gaps can't exceed the room: 920 with gaps of 12 gives
  // 848 / 7 = 121.1, so 121.
  const float cardW = grid ? std::floor((available - 6 * gap) / 7) : (touch ? 168 : 150);
  const uint32_t layer = grid ? kPageLayer : kStripLayer;
  const kit::Type captionType = kit::type(kit::TypeRole::Caption, p.density);
  std::vector<std::string> captions;
  // Captions are wrapped before any card is placed, because the longest one decides how much
  // height is added to every card.
  size_t mostLines = 1;
  for (size_t i : shown) {
    const Starter* parsed = model.starter(starters[i].id);
    captions.push_back(parsed ? verbWords(parsed->verb) : std::string());
    mostLines = std::max(mostLines, kit::wrapLines(p, captionType, captions.back().c_str(), cardW, 4).size());
  }
  const size_t count = std::min(shown.size(), kMostCards);
  const float pitch = cardW + gap;
  if (grid) {
    // The grid doesn't scroll sideways. An empty rectangle makes stripMax() return 0 and keeps
    // event() from claiming scrolls for the strip.
    stripOffset = 0;
    stripRect = {};
  } else {
    // A wider window or a shorter list can leave the old offset past the end, so it is clamped at
    // each layout. Ten cards at a pitch of 162 with gaps of 12 in 700 allow 1620 - 12 - 700 = 908.
    const float most = std::max(0.0f, pitch * static_cast<float>(count) - gap - available);
    stripOffset = std::clamp(stripOffset, 0.0f, most);
  }
  float bottom = rowTop;
  for (size_t n = 0; n < count; ++n) {
    const Item& item = starters[shown[n]];
    const float x = grid ? m.margin + static_cast<float>(n % 7) * pitch : m.margin + static_cast<float>(n) * pitch - stripOffset;
    const size_t before = cards.size();
    float h = layoutCard(p, 5, 3, static_cast<uint32_t>(shown[n]), layer, true, x, rowTop, cardW, starterTitle(item),
                         captions[n], starterCover(item), item.flags, "home.starter." + item.id, band, 0);
    // The card is the last target added, which holds because kind 5 never gets the extra link that
    // a game card can have.
    const int32_t at = static_cast<int32_t>(targets.count) - 1;
    if (mostLines > 1) {
      // layoutCard() counted one caption line, so the others are added to the height and the
      // target alike: three lines add two.
      h += static_cast<float>(mostLines - 1) * m.captionLine;
      cards[before].wrapCaption = 1;
      targets.targets[at].y1 += static_cast<float>(mostLines - 1) * m.captionLine;
    }
    if (grid) {
      // Each card is first laid out in the top row and then moved down. The ninth has n = 8, so it
      // goes to the second column of the second row.
      const float rowOffset = static_cast<float>(n / 7) * (h + gap);
      targets.targets[at].y0 += rowOffset;
      targets.targets[at].y1 += rowOffset;
      bottom = std::max(bottom, targets.targets[at].y1);
    } else {
      targets.showAcross(at, m.margin - 6, width - m.margin + 6);
      bottom = std::max(bottom, targets.targets[at].y1);
    }
  }
  if (!grid) {
    // Set only now that the bottom is known, and needed before the buttons below, whose test calls
    // stripMax().
    stripRect = {m.margin, rowTop, width - m.margin, bottom};
    if (!touch) {
      const uint32_t actions = sheet == kSheetNone ? static_cast<uint32_t>(kActionPress) : 0u;
      if (stripOffset > 0) {
        control(band, kStripLayer, kRoleButton, 36, 0, "home.starters.prev", tr("Previous"), m.margin - 6,
                rowTop + 28, m.margin + 24, rowTop + 58, true, 0, actions);
      }
      // stripMax() reads the card targets just added, so this test can't move above the loop. Each
      // button is present only while there is something to scroll to on its side.
      if (stripOffset < stripMax()) {
        const float x1 = width - m.margin + 6;
        control(band, kStripLayer, kRoleButton, 37, 0, "home.starters.next", tr("Next"), x1 - 30, rowTop + 28, x1,
                rowTop + 58, true, 0, actions);
      }
    }
  }
  targets.targets[band].y1 = bottom;
  return bottom;
}

// Carries y down the page: header, notices, then the bands, each skipped when it has nothing to
// show. What y reaches at the end becomes the height of the content.
void HomeView::layoutPage(const kit::Painter& p) {
  const Metrics m = metrics();
  float y = layoutHeader(p);
  bool banner = false;
  if (storageLine) {
    y = layoutBanner(p, y, true) + (touch ? 16 : 12);
    banner = true;
  }
  if (!convertedPath.empty()) {
    y = layoutBanner(p, y, false) + (touch ? 16 : 12);
    banner = true;
  }
  // The space already added after the last banner is taken off again, so that the distance from
  // banner to first band is bandGap and not more.
  y += banner ? m.bandGap - (touch ? 16 : 12) : m.bandGap - 12;
  const float available = width - 2 * m.margin;
  // Counts whole cards. The last one needs no gap after it, so one gap is added to the room first:
  // cards of 200 with gaps of 10 in 830 give 840 / 210 = 4. The result stays between 1 and 8, so
  // even a narrow window shows a card.
  const size_t columns = static_cast<size_t>(
      std::clamp(std::floor((available + m.gap) / (m.cardWidth + m.gap)), 1.0f, 8.0f));
  const float pitch = m.cardWidth + m.gap;
  const std::vector<Item>& projects = model.lists[TVU_HOME_PROJECTS];
  const std::vector<size_t> starters = homeStarters();
  float rowTop = 0;

  // Without projects the band is left out as long as there are starters to begin with. With
  // neither, it still appears and offers a New Project card, so the page isn't left without one.
  if (!projects.empty() || starters.empty()) {
    const int32_t band = layoutBand(p, y, 0, "home.band.0", tr("Continue"), "",
                                    projects.empty() ? "" : tr("All Projects"), 0, &rowTop);
    float bottom = rowTop;
    if (projects.empty()) {
      const std::string caption =
          platformKind == kPlatformIpad
              ? tr("Your projects show here, saved ones and ones you open from Files.")
              : tr("Your projects show here, saved ones and ones you open.");
      const std::vector<std::string> lines =
          kit::wrapLines(p, kit::type(kit::TypeRole::Caption, p.density), caption.c_str(), m.cardWidth, 8);
      // The caption may wrap here, so its real line count goes into the height, with at least one
      // line kept.
      const float h = std::round(9 * m.cardWidth / 16) + 8 + m.titleLine +
                      m.captionLine * static_cast<float>(std::max<size_t>(lines.size(), 1));
      const int32_t at = control(band, kPageLayer, kRoleButton, 7, 0, "home.continue.new", tr("New Project"), m.margin,
                                 rowTop, m.margin + m.cardWidth, rowTop + h, true, 0,
                                 sheet == kSheetNone ? static_cast<uint32_t>(kActionPress) : 0u);
      Card card;
      card.target = targets.targets[at].id;
      card.title = tr("New Project");
      card.caption = caption;
      card.coverHeight = std::round(9 * m.cardWidth / 16);
      card.wrapCaption = lines.size() > 1 ? 1 : 0;
      cards.push_back(card);
      bottom = rowTop + h;
    }
    for (size_t i = 0; i < std::min(projects.size(), columns); ++i) {
      const Item& item = projects[i];
      std::string caption = item.caption;
      // Words are chosen only for an item without a caption of its own. The first matching flag
      // wins, so a missing project says so even if it is also unsaved or recent.
      if (caption.empty()) {
        if (item.flags & kItemMissing) {
          caption = tr("Can't find this one");
        } else if (item.flags & 16) {
          caption = tr("Downloading\u2026");
        } else if (item.flags & kItemUnsaved) {
          caption = tr("Save or discard");
        } else if (item.flags & 2) {
          caption = tr("Opened recently");
        }
      }
      if (item.flags & 64) {
        const L10nArg args[] = {{"when", 0, item.caption.empty() ? "" : item.caption.c_str(), 0}};
        char out[256];
        if (item.caption.empty()) {
          caption = tr("This browser");
        } else {
          l10nFormat(out, sizeof out, tr("This browser \u00b7 {when}").c_str(), args, 1);
          caption = out;
        }
      }
      const float h = layoutCard(p, 0, 0, static_cast<uint32_t>(i), kPageLayer, true,
                                 m.margin + static_cast<float>(i) * pitch, rowTop, m.cardWidth, item.title, caption,
                                 item.cover, item.flags, "home.continue." + item.id, band, 0);
      bottom = std::max(bottom, rowTop + h);
    }
    targets.targets[band].y1 = bottom;
    y = bottom + m.bandGap;
  }

  if (!starters.empty()) {
    y = layoutStarters(p, y) + m.bandGap;
  } else {
    // Without this, the rectangle from an earlier layout would go on catching sideways scrolls
    // after the starters are gone.
    stripRect = {};
  }

  const std::vector<Item>& games = model.lists[TVU_HOME_GAMES];
  if (!games.empty()) {
    const int32_t band = layoutBand(p, y, 1, "home.band.1", tr("Play and read"),
                                    tr("Finished games with all their code. They open unsaved."), tr("All Games"), 1,
                                    &rowTop);
    float bottom = rowTop;
    if (gamesGrid()) {
      // The grid shows at most four games, whatever the number of columns worked out above.
      const size_t count = std::min<size_t>(games.size(), 4);
      const float colW = std::floor((available - m.gap) / 2);
      float rowY = rowTop;
      size_t i = 0;
      // An odd count would leave a hole, so the first game takes a full row with its cover on the
      // left half. Three games make one wide card and a pair; a single game is just the wide card.
      if (count % 2 == 1) {
        const Item& item = games[0];
        const float h = layoutCard(p, 1, 1, 0, kPageLayer, true, m.margin, rowY, available, item.title,
                                   tr(item.caption.c_str()), item.cover, item.flags, "home.game." + item.id, band,  // tavlo-texts: from the data files
                                   std::floor(available / 2));
        rowY += h + m.gap;
        i = 1;
      }
      for (; i < count; i += 2) {
        float rowH = 0;
        for (size_t k = i; k < std::min(i + 2, count); ++k) {
          const Item& item = games[k];
          // The taller card of a pair sets where the next row starts.
          rowH = std::max(rowH, layoutCard(p, 1, 1, static_cast<uint32_t>(k), kPageLayer, true,
                                           m.margin + static_cast<float>(k - i) * (colW + m.gap), rowY, colW,
                                           item.title, tr(item.caption.c_str()), item.cover, item.flags,  // tavlo-texts: from the data files
                                           "home.game." + item.id, band, 0));
        }
        rowY += rowH + m.gap;
      }
      // Each row adds a gap after itself, so the last one is taken off to get the true bottom.
      bottom = rowY - m.gap;
    } else {
      for (size_t i = 0; i < std::min(games.size(), columns); ++i) {
        const Item& item = games[i];
        const float h = layoutCard(p, 1, 1, static_cast<uint32_t>(i), kPageLayer, true,
                                   m.margin + static_cast<float>(i) * pitch, rowTop, m.cardWidth, item.title,
                                   tr(item.caption.c_str()), item.cover, item.flags, "home.game." + item.id, band, 0);  // tavlo-texts: from the data files
        bottom = std::max(bottom, rowTop + h);
      }
    }
    targets.targets[band].y1 = bottom;
    y = bottom + m.bandGap;
  }

  const std::vector<Item>& snippets = model.lists[TVU_HOME_SNIPPETS];
  if (!snippets.empty()) {
    // The lookup picks the wording that fits the number, and l10nFormat() then puts the number
    // into it.
    const std::string more = l10nLookupPlural(l10nHash("All {count}"), "All {count}", "All {count}",
                                              static_cast<int64_t>(snippets.size()));
    const L10nArg countArg[] = {{"count", 1, nullptr, static_cast<int64_t>(snippets.size())}};
    char moreText[64];
    l10nFormat(moreText, sizeof moreText, more.c_str(), countArg, 1);
    const int32_t band = layoutBand(p, y, 2, "home.band.2", tr("Snippets"), tr("Ten lines each: one idea, running."),
                                    moreText, 2, &rowTop);
    float bottom = rowTop;
    uint32_t groupCount = 0;
    const SnippetGroup* groups = snippetGroups(&groupCount);
    size_t placed = 0;
    // Empty groups are skipped, so the position comes from placed and not from g. The card still
    // carries g, which activate() uses as the browser's group.
    for (uint32_t g = 0; g < groupCount && placed < columns; ++g) {
      int64_t inGroup = 0;
      uint32_t cover = 0;
      for (const Item& s : snippets) {
        if (snippetGroupOf(s.group.c_str()) != static_cast<int32_t>(g)) continue;
        ++inGroup;
        // The group borrows the first cover found among its snippets; if none has one, it stays 0.
        if (cover == 0) cover = s.cover;
      }
      if (inGroup == 0) continue;
      const L10nArg args[] = {{"count", 1, nullptr, inGroup}};
      char caption[64];
      l10nFormat(caption, sizeof caption,
                 l10nLookupPlural(l10nHash("{count} snippet"), "{count} snippet", "{count} snippets", inGroup), args,
                 1);
      const float h = layoutCard(p, 4, 2, g, kPageLayer, true, m.margin + static_cast<float>(placed) * pitch, rowTop,
                                 m.cardWidth, tr(groups[g].title), caption, cover, 0,
                                 std::string("home.snippets.") + groups[g].key, band, 0);
      bottom = std::max(bottom, rowTop + h);
      ++placed;
    }
    targets.targets[band].y1 = bottom;
    y = bottom + m.bandGap;
  }
  contentHeight = y;
}

// Works out the furthest offset from the cards as laid out. Adding the current offset undoes the
// scrolling: a last right edge at 1532 with offset 100 and the strip from 24 to 724 gives a
// content of 1608, less 700 visible, so 908.
float HomeView::stripMax() const {
  if (stripRect[1] >= stripRect[3]) return 0;
  float right = 0;
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].data[0] == 35) right = std::max(right, targets.targets[i].x1);
  }
  const float content = right + stripOffset - stripRect[0];
  const float visible = stripRect[2] - stripRect[0];
  return std::max(0.0f, content - visible);
}

// The distance between the left edges of the first two cards, gap included. With fewer than two it
// is 0, which stepStrip() takes as nothing to step.
float HomeView::stripPitch() const {
  const Target* first = nullptr;
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].data[0] != 35) continue;
    if (!first) {
      first = &targets.targets[i];
    } else {
      return targets.targets[i].x0 - first->x0;
    }
  }
  return 0;
}

// All strip movement goes through here, so the offset stays in range. At either end the clamped
// value doesn't change, and no new layout is made.
void HomeView::scrollStrip(float offset) {
  const float next = std::clamp(offset, 0.0f, stripMax());
  if (next == stripOffset) return;
  stripOffset = next;
  relayout();
}

void HomeView::stepStrip(int32_t direction) {
  const float pitch = stripPitch();
  if (pitch <= 0) return;
  float cardW = 0;
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (targets.targets[i].data[0] == 35) {
      cardW = targets.targets[i].x1 - targets.targets[i].x0;
      break;
    }
  }
  const float visible = stripRect[2] - stripRect[0];
  // Counts the cards that fit whole, the last without its gap: (700 + 162 - 150) / 162 is 4.39, so
  // 4. At least one card is stepped, even in a strip narrower than a card.
  const float whole = std::max(1.0f, std::floor((visible + pitch - cardW) / pitch));
  const float page = whole * pitch;
  const float f = stripOffset / pitch;
  // Steps start from a card's edge, so a strip left between two cards is lined up again. At a
  // pitch of 162 and four cards a page, going back from 908 gives 6 * 162 - 648 = 324. The 0.01
  // keeps an offset that is a hair off a whole card from counting as the neighbouring one.
  const float next = direction <= 0 ? pitch * std::ceil(f - 0.01f) - page : pitch * std::floor(f + 0.01f) + page;
  scrollStrip(next);
}

// Takes a target's id and does nothing when it isn't a starter card in the strip, so it can be
// called after any move of the focus.
void HomeView::revealInStrip(uint32_t targetId) {
  if (stripRect[1] >= stripRect[3]) return;
  const int32_t at = targets.find(targetId);
  if (at < 0 || targets.targets[at].data[0] != 35) return;
  const Target& t = targets.targets[at];
  // Scrolls only as far as needed: a card ending at 760 in a strip ending at 724 moves it by 36.
  // The left edge is tested first, so it decides for a card cut off on both sides.
  if (t.x0 < stripRect[0]) {
    scrollStrip(stripOffset - (stripRect[0] - t.x0));
  } else if (t.x1 > stripRect[2]) {
    scrollStrip(stripOffset + (t.x1 - stripRect[2]));
  }
}

}  // namespace tvu::home
