// The home view's drawing: the recorded marks and the controls of each layer
// replayed into retained layers, cards in all their states, the scrim and the
// scroll bar.
#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/home/basics/home_text.h"
#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::home {
namespace {

// Kept apart from the layer numbers in home_controls.h, which are 1 to 4 and 8.
constexpr uint32_t kScrollBarLayer = 5;
constexpr uint32_t kTextCut = 8;       // cut at the command's right edge, with a fade
constexpr uint32_t kTextCentred = 2;
constexpr uint32_t kTextDimmed = 32;
// Scales the alpha of a dimmed card's cover or initials: an opaque 255 becomes 115.
constexpr float kDimmed = 0.45f;

// The low byte of a colour is its alpha. The factor scales the alpha already there and doesn't
// replace it, so 128 at 0.45 gives 58. Clamping comes before the cast because converting a
// negative or too large float to an unsigned integer is undefined.
uint32_t withAlpha(uint32_t colour, float factor) {
  const float a = std::round(factor * static_cast<float>(colour & 0xFF));
  return (colour & 0xFFFFFF00u) | static_cast<uint32_t>(std::clamp(a, 0.0f, 255.0f));
}

}  // namespace

// The ink is the accent at 55 percent, so its contrast is measured after laying it over the raised
// colour it will sit on. Below a ratio of 3 the theme's accentInk is used instead.
uint32_t HomeView::initialsInk(const Theme& theme) {
  const uint32_t ink = withAlpha(theme.accent, 0.55f);
  return contrastRatio(over(ink, theme.raised), theme.raised) < 3 ? theme.accentInk : ink;
}

// Gives each layer a key hashed from what its recording depends on, and runs `drawLayer` only when
// `retained` reports the layer as fresh. Vertical scrolling is left out of the keys and applied as
// a layer offset, so scrolling alone needs no new recording. Anything new that changes how a layer
// looks must reach its key, or the old picture stays.
void HomeView::build(double) {
  uint64_t base = kFnvOffsetBasis;
  hashBytes(&base, &layoutCount, 4);
  hashBytes(&base, &width, 4);
  hashBytes(&base, &height, 4);
  hashBytes(&base, &sheet, 1);
  hashBytes(&base, &editing, 4);
  // With a sheet open, scrollY moves the sheet or its list, so the page is held at pageScroll.
  const float pageY = sheet != kSheetNone ? pageScroll : scrollY;
  bool fresh = false;
  if (!saveOnly) {
    uint64_t key = base;
    const uint64_t interaction = interactionKey(kPageLayer);
    hashBytes(&key, &interaction, 8);
    CommandBuffer& page = retained(kPageLayer, key, 0, nullptr, &fresh);
    if (fresh) drawLayer(page, kPageLayer);
    setLayerOffset(kPageLayer, 0, -pageY);
    // A strip rectangle without height means there is no strip to draw.
    if (stripRect[1] < stripRect[3]) {
      uint64_t stripKey = base;
      const uint64_t stripInteraction = interactionKey(kStripLayer);
      hashBytes(&stripKey, &stripInteraction, 8);
      // Unlike vertical scrolling, the sideways offset is part of the key: the layer offset below
      // leaves x at 0, so moving the strip needs a new recording.
      hashBytes(&stripKey, &stripOffset, 4);
      // The clip is x, y, width and height, widened by 6 on each side so that the backdrop
      // `drawCard` paints 5 beyond a card isn't cut off. It moves with the page: a strip from 100
      // to 300 at pageY 40 is clipped from 54 for 212, ending at 266.
      const float clip[4] = {stripRect[0] - 6, stripRect[1] - 6 - pageY, stripRect[2] - stripRect[0] + 12,
                             stripRect[3] - stripRect[1] + 12};
      CommandBuffer& strip = retained(kStripLayer, stripKey, 8, clip, &fresh);
      if (fresh) drawLayer(strip, kStripLayer);
      setLayerOffset(kStripLayer, 0, -pageY);
    }
  }
  if (sheet != kSheetNone) {
    // When a save-only view has the window to itself, the scrim is filled with the sheet's own
    // colour, and `drawLayer` leaves out the card's shadow, fill and outline.
    const uint8_t opaque = saveOnly && sheetWindow ? 1 : 0;
    // Starts from the bare hash basis and not from `base`, so a new layout or an edit doesn't
    // record the scrim again; only size, opacity and the dark setting do.
    uint64_t key = kFnvOffsetBasis;
    hashBytes(&key, &width, 4);
    hashBytes(&key, &height, 4);
    hashBytes(&key, &opaque, 1);
    hashBytes(&key, &dark, 1);
    CommandBuffer& scrim = retained(kScrimLayer, key, 0, nullptr, &fresh);
    if (fresh) {
      // The shadow colour's own alpha is replaced: 140 of 255 is about 55 percent in dark mode, 82
      // about 32 percent in light.
      const uint32_t colour =
          opaque ? theme->overlay : (theme->shadow & 0xFFFFFF00u) | (dark ? 140u : 82u);
      scrim.rect(0, 0, width, height, 0, colour);
    }
    uint64_t sheetKey = base;
    const uint64_t sheetInteraction = interactionKey(kSheetLayer);
    hashBytes(&sheetKey, &sheetInteraction, 8);
    CommandBuffer& card = retained(kSheetLayer, sheetKey, 0, nullptr, &fresh);
    if (fresh) drawLayer(card, kSheetLayer);
    // Only the setup sheet grows past the view and scrolls as a whole.
    setLayerOffset(kSheetLayer, 0, sheet == kSheetSetup ? -scrollY : 0);
    if (sheet == kSheetBrowser) {
      uint64_t listKey = base;
      const uint64_t listInteraction = interactionKey(kListLayer);
      hashBytes(&listKey, &listInteraction, 8);
      // This clip stays where it is while the offset below moves the rows behind it, which keeps
      // them inside the list's part of the sheet.
      const float clip[4] = {listRect[0], listRect[1], listRect[2] - listRect[0], listRect[3] - listRect[1]};
      CommandBuffer& list = retained(kListLayer, listKey, 0, clip, &fresh);
      if (fresh) drawLayer(list, kListLayer);
      setLayerOffset(kListLayer, 0, -scrollY);
    }
  }
  if (!saveOnly && sheet == kSheetNone && whatsNew.shown) buildWhatsNew(base);
  // Requiring overflow also keeps the divisor below above zero.
  if (height > 0 && contentHeight > height) {
    // No key is passed here, and the bar is drawn again in each build because its place depends on
    // scrollY.
    CommandBuffer& bar = volatileLayer(kScrollBarLayer, 0, nullptr);
    // In the browser the bar runs along the list, the one part that scrolls.
    const bool list = sheet == kSheetBrowser;
    const float trackTop = list ? listRect[1] : 0;
    const float length = list ? listRect[3] - listRect[1] : height;
    const float right = list ? listRect[2] : width;
    const float overflow = contentHeight - height;
    // The thumb takes the share of the track that is visible. With a track of 400 and an overflow
    // of 600 it is 400 * 400 / 1000 = 160; at scrollY 600 its top is 240 below the track's start,
    // so it ends exactly at the track's end.
    const float thumb = length * length / (overflow + length);
    const float top = (length - thumb) * scrollY / overflow + trackTop;
    bar.rect(right - 6, top + 2, right - 2, top + thumb - 2, 2, withAlpha(theme->textTertiary, 0.8f));
  }
}

// Replays the layer's marks first and its controls after them, so controls lie over the marks.
// Both lists hold every layer's entries, and each pass picks out those of the layer asked for.
void HomeView::drawLayer(CommandBuffer& buffer, uint32_t layer) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(buffer, *theme, View::platform, density);
  if (layer == kSheetLayer && !(saveOnly && sheetWindow)) {
    kit::floatingShadow(p, sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], 16);
    buffer.rect(sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], 16, theme->overlay);
    buffer.stroke(sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], 16, theme->hairline);
  }
  for (const Mark& m : marks) {
    if (m.layer != layer) continue;
    // A mark with no theme colour carries the colour itself in `data`. Text and pictures use
    // `data` for something else, so a text mark must name a theme colour or its flags would be
    // read as one.
    uint32_t colour = m.color ? theme->*m.color : m.data;
    if (m.alpha < 1) colour = withAlpha(colour, m.alpha);
    switch (m.kind) {
      case 0:
        buffer.rect(m.x0, m.y0, m.x1, m.y1, m.radius, colour);
        break;
      case 1:
        buffer.stroke(m.x0, m.y0, m.x1, m.y1, m.radius, colour);
        break;
      case 2: {
        TVUCommand* c = buffer.textAt(m.x0, m.y0, m.style.font, m.style.size, m.data, m.text.c_str(), colour);
        // The right edge matters only to text that is cut, so it is set only with that flag.
        if (m.data & kTextCut) c->x1 = m.x1;
        break;
      }
      case 3:
        // For an icon, x0 and y0 are its centre and `radius` carries its size.
        kit::drawIcon(buffer, static_cast<kit::Icon>(m.icon), m.x0, m.y0, m.radius, colour);
        break;
      case 4:
        buffer.line(m.x0, m.y0, m.x1, m.y1, 1, colour);
        break;
      // Any other kind is a picture, with its id in `data`. It is tinted white, so only the mark's
      // alpha affects it and the colour worked out above is not used.
      default: {
        TVUCommand* c = buffer.pixels(m.x0, m.y0, m.x1, m.y1, m.data);
        c->radius = m.radius;
        c->color = withAlpha(0xFFFFFFFFu, m.alpha);
        break;
      }
    }
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // A control code of 0 marks a target that has nothing to draw here.
    if (t.layer == layer && t.data[0] != 0) drawControl(p, t);
  }
}

// The case numbers are the Control codes of home_controls.h. Codes not listed fall through to
// `drawSheetControl`, so a new sheet control needs no case here.
void HomeView::drawControl(const kit::Painter& p, const Target& t) {
  const kit::State state = stateOf(t);
  const char* label = targets.text(t.label);
  const kit::Icon none = kit::Icon::None;
  switch (t.data[0]) {
    case 1:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, label, headerIcons ? kit::Icon::Add : none,
                  state, false);
      break;
    case 2:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label,
                  headerIcons ? kit::Icon::Files : none, state, false);
      break;
    case 4:
    case 30: {
      // These links have no background at rest; one appears only under the pointer or a press.
      if (state.hovered || state.pressed) {
        p.buffer->rect(t.x0, t.y0, t.x1, t.y1, 8, state.pressed ? theme->fillHover : theme->fill);
      }
      const kit::Type type = kit::type(kit::TypeRole::Label, p.density);
      p.words(t.x0 + 6, p.baseline(type, t.y0, t.y1), type, 0, label, theme->accent);
      const float size = touch ? 12 : 10;
      // Icons are placed by their centre, so half the size plus 2 leaves a gap of 2 at the right:
      // with x1 at 200 and size 10 the centre is 193 and the icon ends at 198.
      kit::drawIcon(*p.buffer, kit::Icon::Expand, t.x1 - size / 2 - 2, (t.y0 + t.y1) / 2, size, theme->accent);
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, 8);
      break;
    }
    // Cards, snippet groups, the new card, starter choices and strip starters share one drawing,
    // which tells them apart through the Card record and the code.
    case 5:
    case 6:
    case 7:
    case 11:
    case 35:
      drawCard(p, t);
      break;
    case 8:
    case 33:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, tr("Close").c_str(), kit::Icon::Close,
                  state, false);
      break;
    case 31:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, none, state, false);
      break;
    case 32:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, label, none, state, false);
      break;
    case 34: {
      const kit::Type type{kit::labelBold(p.density).font, kit::type(kit::TypeRole::Caption, p.density).size};
      const uint32_t colour = state.pressed ? withAlpha(theme->accent, 0.7f) : theme->accent;
      p.wordsTo(t.x0, p.baseline(type, t.y0, t.y1), type, label, t.x1, colour);
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, 8);
      break;
    }
    case 36:
    case 37: {
      // Half the width as the radius makes a square target a circle.
      const float r = (t.x1 - t.x0) / 2;
      kit::floatingShadow(p, t.x0, t.y0, t.x1, t.y1, r);
      const uint32_t fill = state.pressed ? theme->fillHover : state.hovered ? theme->raised : theme->overlay;
      p.buffer->rect(t.x0, t.y0, t.x1, t.y1, r, fill);
      p.buffer->stroke(t.x0, t.y0, t.x1, t.y1, r, theme->separator);
      const kit::Type bold{kit::labelBold(p.density).font, 18};
      const char* glyph = t.data[0] == 36 ? "\u2039" : "\u203A";
      p.words((t.x0 + t.x1) / 2, p.baseline(bold, t.y0, t.y1), bold, kTextCentred, glyph, theme->text);
      if (state.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, r);
      break;
    }
    default: drawSheetControl(p, t); break;
  }
}

// The target supplies the place and the press state, and the Card with the same target id supplies
// the content; without such a card nothing is drawn. A side width above 0 puts the title and
// caption to the right of the cover, otherwise they go below it.
void HomeView::drawCard(const kit::Painter& p, const Target& t) {
  const Card* found = nullptr;
  for (const Card& c : cards) {
    if (c.target == t.id) found = &c;
  }
  if (!found) return;
  const Card& card = *found;
  const Metrics m = metrics();
  const kit::State state = stateOf(t);
  // Any one of the three flags is enough. Only the cover or the initials fade; the title and
  // caption keep their full strength so they stay readable.
  const float factor = (card.flags & (kItemMissing | 16u | kItemCantOpenHere)) ? kDimmed : 1.0f;
  const bool chosen = (t.flags & kTargetSelected) != 0;
  // What lies behind the card differs between a sheet and the page, and the caption's contrast
  // below is worked out against it.
  const uint32_t surface = t.layer == kSheetLayer ? theme->overlay : theme->ground;
  uint32_t caption = theme->textSecondary;
  if (chosen) {
    kit::selected(p, t.x0 - 5, t.y0 - 5, t.x1 + 5, t.y1 + 5, 16, false, state);
    caption = theme->text;
  } else if (state.hovered || state.pressed) {
    const uint32_t backdrop = state.pressed ? theme->fillHover : theme->fill;
    p.buffer->rect(t.x0 - 5, t.y0 - 5, t.x1 + 5, t.y1 + 5, 16, backdrop);
    // The backdrop may be translucent, so it is first laid over the surface; the caption ink is
    // then chosen for a contrast of 4.5 against the result.
    caption = inkOn(theme->textSecondary, over(backdrop, surface), 4.5f);
  }
  // The cover's right and bottom edges. The focus ring and outline follow these and not the whole
  // target, which also holds the text.
  const float cx1 = card.sideWidth > 0 ? t.x0 + card.sideWidth : t.x1;
  const float cy1 = t.y0 + card.coverHeight;
  if (t.data[0] == 7) {
    p.buffer->rect(t.x0, t.y0, cx1, cy1, 12, theme->surface);
    kit::drawIcon(*p.buffer, kit::Icon::Add, (t.x0 + cx1) / 2, (t.y0 + cy1) / 2, touch ? 30 : 26, theme->accent);
  } else if (card.cover != 0) {
    TVUCommand* c = p.buffer->pixels(t.x0, t.y0, cx1, cy1, card.cover);
    c->radius = 12;
    c->color = withAlpha(0xFFFFFFFFu, factor);
  } else {
    p.buffer->rect(t.x0, t.y0, cx1, cy1, 12, withAlpha(theme->raised, factor));
    const kit::Type big = kit::type(kit::TypeRole::LargeTitle, p.density);
    // A card without a picture shows its title's initials. The factor comes on top of the ink's
    // own alpha: an opaque accent goes to 140 in `initialsInk` and to 63 when dimmed.
    const uint32_t flags = kTextCentred | (factor < 1 ? kTextDimmed : 0u);
    p.words((t.x0 + cx1) / 2, p.baseline(big, t.y0, cy1), big, flags, initials(card.title).c_str(),
            withAlpha(initialsInk(*theme), factor));
  }
  p.buffer->stroke(t.x0, t.y0, cx1, cy1, 12, theme->hairline);
  if (card.flags & kItemUnsaved) {
    const kit::Type badge{kit::labelBold(p.density).font, 12};
    const std::string words = tr("Not saved");
    // The added 16 is 8 of padding on each side of the words. The badge is 22 high, so its radius
    // of 11 gives it fully round ends.
    const float w = p.measure(badge, words.c_str()).width + 16;
    p.buffer->rect(t.x0 + 8, t.y0 + 8, t.x0 + 8 + w, t.y0 + 30, 11, theme->overlay);
    p.buffer->stroke(t.x0 + 8, t.y0 + 8, t.x0 + 8 + w, t.y0 + 30, 11, theme->separator);
    p.words(t.x0 + 16, p.baseline(badge, t.y0 + 8, t.y0 + 30), badge, 0, words.c_str(), theme->text);
  }
  if (state.focused) kit::focusRing(p, t.x0, t.y0, cx1, cy1, 12);

  const uint32_t titleInk = chosen ? theme->accentInk : theme->text;
  const kit::Type captionType = kit::type(kit::TypeRole::Caption, p.density);
  char cut[512];
  if (card.sideWidth > 0) {
    const float x = cx1 + m.gap;
    const kit::Type titleType = kit::type(kit::TypeRole::Headline, p.density);
    p.wordsTo(x, t.y0 + 4 + p.measure(titleType, "Ag").ascent, titleType, card.title.c_str(), t.x1, titleInk);
    const std::vector<std::string> lines = kit::wrapLines(p, captionType, card.caption.c_str(), t.x1 - x, 16);
    for (uint32_t i = 0; i < card.sideLines && i < lines.size(); ++i) {
      const float top = t.y0 + m.titleLine + 8 + static_cast<float>(i) * m.captionLine;
      std::string line = lines[i];
      // The last line that fits takes in all the text left over before it is shortened, so it
      // fills the width and shows that more follows. With room for 2 lines out of 5, the second is
      // joined with the third to fifth and then cut.
      if (i + 1 == card.sideLines && lines.size() > card.sideLines) {
        std::string rest = line;
        for (size_t k = i + 1; k < lines.size(); ++k) rest += " " + lines[k];
        line = kit::ellipsized(p, captionType, rest.c_str(), t.x1 - x, cut, sizeof cut);
      }
      p.words(x, p.baseline(captionType, top, top + m.captionLine), captionType, 0, line.c_str(), caption);
    }
    return;
  }
  const kit::Type titleType = kit::type(kit::TypeRole::Label, p.density);
  const float titleTop = cy1 + 8;
  p.wordsTo(t.x0, p.baseline(titleType, titleTop, titleTop + m.titleLine), titleType, card.title.c_str(), t.x1,
            titleInk);
  const float captionTop = titleTop + m.titleLine;
  const float w = t.x1 - t.x0;
  // Other cards skip this block and get a single caption line, cut at the card's edge.
  if (card.wrapCaption || card.kind == 1) {
    const std::vector<std::string> lines = kit::wrapLines(p, captionType, card.caption.c_str(), w, 16);
    // A wrapping caption shows up to 8 lines; otherwise a card of kind 1 shows 2, or 1 when
    // `withLike` is set.
    size_t shown = card.wrapCaption ? std::min<size_t>(lines.size(), 8) : (card.withLike ? 1 : 2);
    // Needed for short captions: it keeps the loop inside `lines`, and an empty list draws
    // nothing.
    shown = std::min(shown, lines.size());
    for (size_t i = 0; i < shown; ++i) {
      std::string line = lines[i];
      if (i + 1 == shown && lines.size() > shown) {
        std::string rest = line;
        for (size_t k = i + 1; k < lines.size(); ++k) rest += " " + lines[k];
        line = kit::ellipsized(p, captionType, rest.c_str(), w, cut, sizeof cut);
      }
      const float top = captionTop + static_cast<float>(i) * m.captionLine;
      p.words(t.x0, p.baseline(captionType, top, top + m.captionLine), captionType, 0, line.c_str(), caption);
    }
    return;
  }
  float x = t.x0;
  const float baseline = p.baseline(captionType, captionTop, captionTop + m.captionLine);
  // Draws a small framed shape with a line across its upper part, on a grid of 16 units. At r = 12
  // a unit is 0.75, so the frame runs from 1.5 to 10.5 across, and the caption then starts 16
  // further right.
  if (card.flags & 64) {
    const float r = touch ? 13 : 12;
    const float u = r / 16;
    const float gy = captionTop + (m.captionLine - r) / 2;
    p.buffer->stroke(x + 2 * u, gy + 3 * u, x + 14 * u, gy + 13 * u, 1.5f * u, caption);
    p.buffer->line(x + 2 * u, gy + 6 * u, x + 14 * u, gy + 6 * u, 1, caption);
    x += r + 4;
  }
  p.wordsTo(x, baseline, captionType, card.caption.c_str(), t.x1, caption);
}

}  // namespace tvu::home
