// Building the Project Settings view's frame: it follows the journal first,
// lays out again when an input of the layout moved, then fills three retained
// layers: the backdrop (the dimmed view under a floating card, or the plain
// view), the scrolling content (the page's items, then its targets) and the
// header with the back button, the page title and Done.
#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"
#include "editor/code/code_theme.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Draws the page from what the layout leaves behind: the card rectangle, the list of passive items
// and the table of interactive targets. Each of the three layers hashes its inputs into a key and
// asks retained() for a buffer; when the key is unchanged the buffer is not fresh and the function
// returns with the earlier commands standing. Whatever a draw function reads must therefore reach
// its key, directly or through laidOutKey. Targets are shared between two layers: drawContent
// takes those marked kLayerContent, and drawHeader takes Back and Done from those marked
// kLayerHeader.
enum Layer : uint32_t { kLayerBackdrop = 1, kLayerScrolled = 2, kLayerTop = 3 };

constexpr float kTitleGap = 8;
constexpr float kFadedAlpha = 0.4f;

// Hashes the bytes of the object itself, so a std::string must go through hashText instead: its
// own bytes would hold a pointer, not the text.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

// Scales only the low byte, which is the alpha, and keeps the three colour bytes. 0x112233FF
// becomes 0x11223366, since 255 * 0.4 is 102, or 0x66.
uint32_t fadedColour(uint32_t colour) {
  const auto alpha = static_cast<uint32_t>(std::lround(static_cast<float>(colour & 0xFF) * kFadedAlpha));
  return (colour & 0xFFFFFF00u) | alpha;
}

// A tint kind drawn rounded and outlined, and the radius it takes.
constexpr uint32_t kTintOutlined = 4;
constexpr float kTintRadius = 8;
// Coloured code: values up to here pick a kit colour; above, the value carries its own.
constexpr uint32_t kCodeColourTableEnd = 255;
// Values 1 to 4 index the table; 0 and 5 to 255 are left in the plain text colour.
constexpr uint32_t kCodeColourTable = 4;  // success, danger, accent, secondary
// A picture not made yet: an icon this share of the item's height, at most this big.
constexpr float kPlaceholderShare = 0.4f;
// With the share above, an item 40 high gets an icon of 16, and from a height of 60 the icon stays
// at 24.
constexpr float kPlaceholderIcon = 24;
constexpr float kReadableContrast = 4.5f;
constexpr double kBandAlpha = 0.16;

// The band colours of the origin page's diff: additions, removals, changed lines.
uint32_t bandColour(const Theme& th, uint32_t kind) {
  // Weakens a theme colour to a band that text stays legible on: an opaque alpha of 255 gives
  // 40.8, rounded to 41, with the colour bytes unchanged.
  const auto band = [](uint32_t colour) {
    const double alpha = std::min(255.0, std::round(static_cast<double>(colour & 0xFF) * kBandAlpha));
    return (colour & 0xFFFFFF00u) | static_cast<uint32_t>(alpha);
  };
  // Kinds without a case here, kTintOutlined among them, end at the ground colour; drawItems sets
  // the outlined kind apart by its stroke.
  if (kind == 1) return band(th.success);
  if (kind == 2) return band(th.danger);
  if (kind == 3) return th.raised;
  return th.ground;
}

// The baseline of a one-line item: centred in its box, or under its top.
float baselineOf(const kit::Painter& p, kit::Type type, const PageItem& item) {
  // A bottom that is not below the top marks an item without a box. The font's ascent then places
  // the baseline so that the letters start at the item's top.
  if (item.bottom > item.top) return p.baseline(type, item.top, item.bottom);
  return item.top + p.measure(type, "Ag").ascent;
}

}  // namespace

uint32_t ProjectSettingsView::tintColor(uint32_t tint) const { return bandColour(*theme, tint); }

// The steps before the layout check can change what the layout or the layer keys are made from, so
// they must stay ahead of it. The three layers come after it because they read the card, items,
// targets and laidOutKey.
void ProjectSettingsView::build(double now) {
  followJournal();
  tickDemo(now);
  demoDraws();
  // A preview that has stopped is forgotten before drawing. previewPlay is part of the content
  // key, so clearing it here lets the scrolled layer redraw in this same frame.
  if (previewPlay != 0 && !playingHere()) {
    previewPlay = 0;
    previewSound.clear();
  }
  // Either an explicit request or a changed input key is enough, so an input covered by
  // layoutKey() needs no separate call to mark the layout.
  if (needsLayout || layoutKey() != laidOutKey) {
    markLayout();
    ensureLayout();
  }
  drawBackdrop();
  drawContent();
  drawHeader();
  placeDemo();
}

// The view's size and the card rectangle are not hashed here themselves; a change in them reaches
// this layer only through laidOutKey.
void ProjectSettingsView::drawBackdrop() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  mix(&key, cardMode);
  mix(&key, theme);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerBackdrop, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& t = *theme;
  if (!cardMode) {
    buffer.rect(0, 0, width, height, 0, t.surface);
    return;
  }
  // Later commands cover earlier ones, so the order is dimming, shadow, card surface and then the
  // outline on top.
  buffer.rect(0, 0, width, height, 0, kBackdrop);
  kit::floatingShadow(p, card[0], card[1], card[2], card[3], kCardRadius);
  buffer.rect(card[0], card[1], card[2], card[3], kCardRadius, t.surface);
  buffer.stroke(card[0], card[1], card[2], card[3], kCardRadius, t.hairline);
}

// Items are painted in list order, so a card, tint or chip has to stand in the list before the
// words that lie on it. The meaning of flag and value depends on the kind: flag 1 fades a line but
// turns a small text to the success colour.
void ProjectSettingsView::drawItems(const kit::Painter& p) {
  const Theme& th = *theme;
  CommandBuffer& buffer = *p.buffer;
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  const kit::Type bold = kit::labelBold(density());
  for (const PageItem& item : items) {
    switch (item.kind) {
      case kItemHeading:
        kit::sectionHeader(p, item.left, item.top, item.text.c_str());
        break;
      case kItemLine:
        p.wordsTo(item.left, baselineOf(p, body, item), body, item.text.c_str(), item.right,
                  item.flag == 1 ? fadedColour(th.text) : th.text);
        break;
      case kItemSmall:
        p.wordsTo(item.left, baselineOf(p, caption, item), caption, item.text.c_str(), item.right,
                  item.flag == 1 ? th.success : th.textSecondary);
        break;
      case kItemValue:
        if (item.flag == 1) {
          // Code type, against the right edge of its box.
          p.words(item.right, baselineOf(p, mono, item), mono, TVU_TEXT_END, item.text.c_str(), th.textSecondary);
        } else {
          p.wordsTo(item.left, baselineOf(p, body, item), body, item.text.c_str(), item.right, th.text);
        }
        break;
      case kItemRule:
        // Only the top counts for a rule: it is one unit thick whatever bottom says.
        buffer.rect(item.left, item.top, item.right, item.top + 1, 0, th.hairline);
        break;
      case kItemCard:
        buffer.rect(item.left, item.top, item.right, item.bottom, kSectionRadius, th.raised);
        break;
      case kItemPicture: {
        // Flag 1 puts a rounded fill behind the picture, which also shows while there is no
        // picture yet. The picture gets the same radius below, or its square corners would stick
        // out over the fill.
        if (item.flag == 1) buffer.rect(item.left, item.top, item.right, item.bottom, kSectionRadius, th.fill);
        // A value of 0 means there is no picture to show, so the placeholder icon is centred in
        // the box and the case ends here.
        if (item.value == 0) {
          const float side = std::min(kPlaceholderIcon, kPlaceholderShare * (item.bottom - item.top));
          kit::drawIcon(buffer, kit::Icon::File, (item.left + item.right) / 2, (item.top + item.bottom) / 2, side,
                        th.textTertiary);
          break;
        }
        TVUCommand* picture = buffer.pixels(item.left, item.top, item.right, item.bottom, item.value);
        // The radius is set on the command after it was added, and only when pixels() returned
        // one.
        if (picture != nullptr && item.flag == 1) picture->radius = kSectionRadius;
        break;
      }
      case kItemBody:
        p.wordsTo(item.left, baselineOf(p, body, item), body, item.text.c_str(), item.right, th.text);
        break;
      case kItemBold:
        p.wordsTo(item.left, baselineOf(p, bold, item), bold, item.text.c_str(), item.right, th.text);
        break;
      case kItemChip:
        // Flat in the page: a badge that stands out in the selected colour, others in the plain fill.
        buffer.rect(item.left, item.top, item.right, item.bottom, (item.bottom - item.top) / 2,
                    item.flag == 1 ? th.accentTint : th.fill);
        p.wordsTo(item.left + 8, baselineOf(p, caption, item), caption, item.text.c_str(), item.right, th.text);
        break;
      case kItemDanger:
        p.wordsTo(item.left, baselineOf(p, caption, item), caption, item.text.c_str(), item.right, th.danger);
        break;
      case kItemIcon:
        // The icon takes the shorter side of its box, so a box of 30 by 20 gives an icon of 20 in
        // the middle.
        kit::drawIcon(buffer, static_cast<kit::Icon>(item.value), (item.left + item.right) / 2,
                      (item.top + item.bottom) / 2, std::min(item.right - item.left, item.bottom - item.top),
                      th.textSecondary);
        break;
      case kItemTint: {
        const uint32_t fill = tintColor(item.value);
        if (item.value == kTintOutlined) {
          buffer.rect(item.left, item.top, item.right, item.bottom, kTintRadius, fill);
          buffer.stroke(item.left, item.top, item.right, item.bottom, kTintRadius, th.hairline);
        } else {
          buffer.rect(item.left, item.top, item.right, item.bottom, 0, fill);
        }
        break;
      }
      case kItemCodeColour: {
        uint32_t colour = th.text;
        if (item.value > kCodeColourTableEnd) {
          // The low byte is replaced by full alpha before the contrast step, so 0x33669900 goes in
          // as 0x336699FF. inkOn gets the ground colour and the wanted contrast, as a carried
          // colour was not chosen for this theme.
          colour = inkOn(((item.value >> 8) << 8) | 0xFF, th.ground, kReadableContrast);
        } else if (item.value >= 1 && item.value <= kCodeColourTable) {
          const uint32_t table[kCodeColourTable] = {th.success, th.danger, th.accent, th.textSecondary};
          // Values count from 1, so 3 picks table[2], the accent colour.
          colour = table[item.value - 1];
        }
        p.wordsTo(item.left, baselineOf(p, mono, item), mono, item.text.c_str(), item.right, colour);
        break;
      }
      case kItemToken: {
        const code::CodeTheme& colours = code::CodeTheme::current(themeIsDark(th));
        p.wordsTo(item.left, baselineOf(p, mono, item), mono, item.text.c_str(), item.right,
                  colours.color(static_cast<code::TokenKind>(item.value)));
        break;
      }
      default:
        break;
    }
  }
}

// data[0] holds the target's type and data[1] its field or effect number. Types that belong to one
// page go to that page's own draw method; a type without a case draws nothing.
void ProjectSettingsView::drawTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  switch (t.data[0]) {
    case kTypeText: {
      // While this field is being edited it is drawn selected and without its stored text, so that
      // the text does not appear twice. fieldSerial is in the content key, which brings the redraw
      // when it changes.
      const bool covered = fieldSerial != 0 && editingField == t.data[1];
      state.selected = covered ? 1 : 0;
      const char* placeholder = t.data[1] == kFieldName      ? gameNamePlaceholder()
                                : t.data[1] == kFieldCreator ? creatorPlaceholder()
                                                             : "";
      kit::textField(p, t.x0, t.y0, t.x1, covered ? "" : targets.text(t.value), placeholder, nullptr, state);
      break;
    }
    case kTypeEntry:
    case kTypeResolution:
    case kTypePalette:
      form::drawMenuButton(p, t.x0, t.y0, t.x1, t.y1, targets.text(t.value), state);
      break;
    case kTypeEffects:
    case kTypeEffect:
      form::drawSwitch(p, t.x0, t.y0, (t.flags & kTargetChecked) != 0, state);
      break;
    case kTypeIntensity:
      // data[1] indexes doc.effects, so a number outside the range draws nothing instead of
      // reading past the effects.
      if (t.data[1] < kEffectCount) {
        sound::drawSlider(p, t.x0, t.y0, t.x1, t.y1, static_cast<float>(doc.effects[t.data[1]].intensity), false,
                          state);
      }
      break;
    case kTypeRemovePack:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, removeWords(), kit::Icon::None, state, false);
      break;
    case kTypeAddPacks:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, addPacksWords(), kit::Icon::Add, state,
                  false);
      break;
    case kTypeOrigin:
    case kTypeOriginFile:
    case kTypeOriginMode:
    case kTypeOriginMore:
      drawOriginTarget(p, t);
      break;
    case kTypePackRow:
    case kTypePackToggle:
    case kTypePackSource:
    case kTypePackPlay:
    case kTypePackDownload:
    case kTypePackCredit:
      drawPackTarget(p, t);
      break;
    case kTypeThanks:
    case kTypeCreditsPreview:
      drawCreditsTarget(p, t);
      break;
    case kTypeArtChange:
    case kTypeArtStyle:
    case kTypeArtAnother:
    case kTypeArtCancel:
    case kTypeArtApply:
      drawArtTarget(p, t);
      break;
    case kTypeDemoSetting:
    case kTypeDemoRestart:
    case kTypeDemo:
      drawDemoTarget(p, t);
      break;
    case kTypeMechanicUnlink:
    case kTypeAddMechanics:
    case kTypeTuneSlider:
    case kTypeTuneSwitch:
    case kTypeAutomatic:
    case kTypeResetTunes:
    case kTypeOpenTuneFile:
    case kTypeMechanicCard:
    case kTypeMechanicAdd:
    case kTypeMechanicFilter:
    case kTypeMechanicSearch:
    case kTypeMechanicOpen:
    case kTypeMechanicRemove:
    case kTypeMechanicTab:
    case kTypeMechanicCopy:
    case kTypeRefusalOk:
    case kTypeRemoveChoice:
      drawMechanicTarget(p, t);
      break;
    default:
      break;
  }
}

// scrollY is left out of the key on purpose of reuse: the layer carries the scroll flag, so
// scrolling alone does not rebuild its commands.
void ProjectSettingsView::drawContent() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  mix(&key, interactionKey(kLayerContent));
  mix(&key, theme);
  mix(&key, fieldSerial);
  mix(&key, doc.generation);
  mix(&key, previewPlay);
  bool fresh = false;
  // The clip is left, top, width and height, unlike card, which holds left, top, right and bottom.
  // A card from 100 to 700 gives a width of 600.
  const float clip[4] = {card[0], headerBottom, card[2] - card[0], card[3] - headerBottom};
  CommandBuffer& buffer = retained(kLayerScrolled, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  drawItems(p);
  // Targets follow the items so that controls lie on top of cards and tints. Those of the header
  // are skipped, as they must not scroll.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer == kLayerContent) drawTarget(p, t);
  }
}

void ProjectSettingsView::drawHeader() {
  uint64_t key = kFnvOffsetBasis;
  mix(&key, laidOutKey);
  mix(&key, interactionKey(kLayerHeader));
  mix(&key, theme);
  // The note is hashed by its text, so a new message redraws the header even when nothing was laid
  // out again.
  hashText(&key, noteText.c_str());
  mix(&key, noteUndoable);
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayerTop, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const Theme& th = *theme;
  const FrameMetrics& m = frameMetrics(density());
  const float radius = cardMode ? kCardRadius : 0;
  // In card mode the first rectangle rounds all four corners. The second covers it from one radius
  // below the top, which leaves the upper corners round and makes the lower edge square against
  // the content.
  buffer.rect(card[0], card[1], card[2], headerBottom, radius, th.surface);
  if (cardMode) buffer.rect(card[0], card[1] + kCardRadius, card[2], headerBottom, 0, th.surface);
  buffer.rect(card[0], headerBottom - 1, card[2], headerBottom, 0, th.separator);
  // These are the limits for a header without buttons; the loop moves them inward when it finds
  // Back or Done.
  float titleLeft = card[0] + m.margin;
  float doneLeft = card[2];
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerHeader) continue;
    if (t.data[0] == kTypeBack) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, targets.text(t.label), kit::Icon::None,
                  stateOf(t), false);
      titleLeft = t.x1 + kTitleGap;
    } else if (t.data[0] == kTypeDone) {
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, targets.text(t.label), kit::Icon::None,
                  stateOf(t), false);
      doneLeft = t.x0;
    }
  }
  const kit::Type bold = kit::labelBold(density());
  const float baseline = p.baseline(bold, card[1], headerBottom);
  const std::string title = pageTitle();
  // This is a right edge, not a width: with Done starting at 600 the words must end by 592.
  const float room = doneLeft - kTitleGap;
  p.wordsTo(titleLeft, baseline, bold, title.c_str(), room, th.text);
  // The note is drawn before the return below, so it appears on the other pages too, while the
  // project's name is for the main page only.
  drawNote(p);
  if (page != kPageMain) return;
  // The first name that is not empty wins: the document's title, then the project name, then the
  // untitled words.
  const std::string name = !doc.title.empty() ? doc.title : !projectName.empty() ? projectName : untitledWords();
  const kit::Type secondary = kit::type(TypeRole::Body, density());
  const float nameLeft = titleLeft + std::ceil(p.measure(bold, title.c_str()).width) + kTitleGap;
  // Shown only when it fits before Done.
  if (nameLeft + p.measure(secondary, name.c_str()).width <= room) {
    p.words(nameLeft, baseline, secondary, 0, name.c_str(), th.textSecondary);
  }
}

}  // namespace tvu::settings
