// The export sheet's drawing: scrim, card, title, kind cards, hint, option
// rows, the preview of the chosen export over a checkerboard with its
// information and file name lines, and the buttons, in one retained layer.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/palette_words.h"
#include "editor/pixel/sprite_export_words.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Paints the export sheet from what layoutExport leaves behind: the rectangles in exportSheet and
// the targets, looked up by tag or id. Places and sizes of the controls come from the layout, and
// hover, press and focus from stateOf on the same targets. drawExport first hashes its inputs into
// a key and leaves when the retained layer is still current. Otherwise it records commands from
// back to front, because later ones cover earlier ones: scrim, card, controls, preview, buttons
// and last the note above the Copy button.
constexpr uint32_t kScrimDark = 0x0000006Bu;
constexpr uint32_t kScrimLight = 0x1E281440u;
constexpr float kCardRadius = 16;
constexpr float kCloseRadius = 11;
constexpr float kCloseIcon = 12;
constexpr float kSmallRadius = 8;
constexpr float kPreviewInset = 8;
constexpr float kHeadingGap = 4;
constexpr float kGlyph = 16;          // the kind card's little drawing
constexpr float kGlyphCardWidth = 120;  // a low card narrower than this shows no glyph
constexpr float kChipInset = 3;
constexpr float kChecker = 4;
constexpr float kBubbleWidth = 240;
constexpr uint32_t kDisabledAlpha = 97;  // 38 %

// Scales the alpha, which sits in the lowest byte, and leaves the other three bytes as they are.
// An opaque 255 becomes 97, and 128 becomes 128 * 97 / 255 = 48.
uint32_t dimmed(uint32_t colour, bool disabled) {
  if (!disabled) return colour;
  return (colour & ~0xFFu) | ((colour & 0xFFu) * kDisabledAlpha / 255);
}

// The little picture of a kind: one cell, a 2 x 2 sheet, three cells in a row, three stacked frames.
void kindGlyph(CommandBuffer& cb, uint32_t kind, float cx, float cy, uint32_t colour) {
  // Half the glyph's side, 8, which is also the side of one cell in the sheet and strip drawings.
  const float h = kGlyph / 2;
  switch (kind) {
    case kExportFrame: cb.stroke(cx - h * 0.6f, cy - h * 0.6f, cx + h * 0.6f, cy + h * 0.6f, 2, colour); break;
    case kExportSheet:
      // i % 2 is the column and i / 2 the row. Drawing each cell 1 in from its edges leaves 2
      // between neighbours.
      for (int i = 0; i < 4; ++i) {
        const float x = cx - h + static_cast<float>(i % 2) * h;
        const float y = cy - h + static_cast<float>(i / 2) * h;
        cb.stroke(x + 1, y + 1, x + h - 1, y + h - 1, 1, colour);
      }
      break;
    case kExportStrip:
      // Three cells of 8 make 24, more than kGlyph, so the strip reaches 12 to either side of cx.
      // With the cards' inset of 10 it still begins 6 inside the card's edge.
      for (int i = 0; i < 3; ++i) {
        const float x = cx - h * 1.5f + static_cast<float>(i) * h;
        cb.stroke(x + 1, cy - h / 2, x + h - 1, cy + h / 2, 1, colour);
      }
      break;
    default:
      // Goes from the rearmost frame to the front one so that the front one ends up on top. Each
      // step back shifts by 3 to the right and down.
      for (int i = 2; i >= 0; --i) {
        const float o = static_cast<float>(i) * 3;
        cb.rect(cx - h + o, cy - h + o, cx + h * 0.5f + o, cy + h * 0.5f + o, 2, i == 0 ? colour : (colour & ~0xFFu) | 0x60);
      }
      break;
  }
}

}  // namespace

// Expects the layout to match the current choice. A control whose target is not found is skipped,
// but a choice.clip that is not negative is used directly as an index into doc.clips.
void SpriteView::drawExport() {
  ExportSheet& e = exportSheet;
  // Stays 0 for the other kinds, so the passing animation frames change the key for a GIF export
  // alone.
  const int32_t gifFrame = e.choice.kind == kExportGif ? exportGifFrame() : 0;
  const size_t byteCount = exportBytes().size();
  // Whatever changes the drawing has to be mixed in here, or the layer goes on showing its old
  // commands. gifFrame lets the preview move, and byteCount covers the size shown in the
  // information line.
  uint64_t key = interactionKey(kLayerExport);
  mix(&key, laidOutKey);
  mix(&key, e.choice.kind);
  mix(&key, e.choice.clip);
  mix(&key, e.choice.frame);
  mix(&key, e.choice.scale);
  mix(&key, gifFrame);
  mix(&key, byteCount);
  mix(&key, themeGeneration());
  mix(&key, dark);
  mix(&key, doc.image.generation);
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerExport, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const Theme& t = *theme;
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const kit::Type headline = kit::type(kit::TypeRole::Headline, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  // Has to equal kMargin and kMarginDense of the layout, since left places the title and right
  // bounds the scale segments and the note bubble.
  const float m = touch ? 20.0f : 16.0f;
  const float left = e.sheet[0] + m;
  const float right = e.sheet[2] - m;

  cb.rect(0, 0, width, height, 0, dark ? kScrimDark : kScrimLight);
  kit::floatingShadow(p, e.sheet[0], e.sheet[1], e.sheet[2], e.sheet[3], kCardRadius);
  cb.rect(e.sheet[0], e.sheet[1], e.sheet[2], e.sheet[3], kCardRadius, t.overlay);
  cb.stroke(e.sheet[0], e.sheet[1], e.sheet[2], e.sheet[3], kCardRadius, t.hairline);

  // Title row with the asset name after the title, and the close button.
  if (const Target* close = findTag(kTagExportClose, 0)) {
    const kit::State st = stateOf(*close);
    const float cx = (close->x0 + close->x1) / 2;
    const float cy = (close->y0 + close->y1) / 2;
    // The disc keeps its radius of 11 around the target's centre. On touch the layout makes the
    // target 44 wide, so the press area there is larger than what is seen.
    cb.rect(cx - kCloseRadius, cy - kCloseRadius, cx + kCloseRadius, cy + kCloseRadius, kCloseRadius,
            st.pressed ? t.fillPressed : (st.hovered ? t.fillHover : t.fill));
    kit::drawIcon(cb, kit::Icon::Close, cx, cy, kCloseIcon, t.textSecondary);
    const char* title = localised("Export Sprite");
    // The close button is centred in the title row, so its edges also serve to centre the words.
    const float base = p.baseline(headline, close->y0, close->y1);
    p.words(left, base, headline, 0, title, t.text);
    // The asset name starts 8 after the measured title and ends 8 before the close button. It is
    // left out when a long translated title uses up that room.
    const float titleEnd = left + p.measure(headline, title).width + 8;
    if (!assetName.empty() && titleEnd < close->x0 - 8) {
      p.wordsTo(titleEnd, base, body, assetName.c_str(), close->x0 - 8, t.textSecondary);
    }
  }
  cb.line(e.sheet[0], e.titleBottom, e.sheet[2], e.titleBottom, 1, t.separator);

  // Hint.
  if (e.hint[3] > e.hint[1]) {
    // Width and line limit must match the wrapping in layoutExport, where the limit is kHintLines,
    // because the card's height was reserved from that line count.
    const std::vector<std::string> lines = kit::wrapLines(p, body, localised(kExportHint), e.hint[2] - e.hint[0], 4);
    float y = e.hint[1];
    for (const std::string& line : lines) {
      p.words(e.hint[0], p.baseline(body, y, y + kExportLine), body, 0, line.c_str(), t.warning);
      y += kExportLine;
    }
  }

  // Kind cards.
  for (const Target* card : std::vector<const Target*>{findTag(kTagExportKind, 0), findTag(kTagExportKind, 1),
                                                       findTag(kTagExportKind, 2), findTag(kTagExportKind, 3)}) {
    if (card == nullptr) continue;
    // data[0] is the tag and data[1] the number passed to addTarget after it. For a card that is
    // the kind, which also indexes kExportKinds.
    const uint32_t kind = card->data[1];
    const kit::State st = stateOf(*card);
    const bool off = (card->flags & kTargetDisabled) != 0;
    if (e.choice.kind == kind) {
      cb.rect(card->x0, card->y0, card->x1, card->y1, kSmallRadius, dimmed(t.accentTint, off));
      cb.stroke(card->x0, card->y0, card->x1, card->y1, kSmallRadius, dimmed(t.accent, off));
      // The second outline lies 1 further in with a radius 1 smaller, which thickens the border
      // while the corners stay concentric.
      cb.stroke(card->x0 + 1, card->y0 + 1, card->x1 - 1, card->y1 - 1, kSmallRadius - 1, dimmed(t.accent, off));
    } else {
      if (!off && (st.pressed || st.hovered)) {
        cb.rect(card->x0, card->y0, card->x1, card->y1, kSmallRadius, st.pressed ? t.fillPressed : t.fillHover);
      }
      cb.stroke(card->x0, card->y0, card->x1, card->y1, kSmallRadius, dimmed(t.separator, off));
    }
    // The layout makes cards 56 or 64 high when narrow and 80 or 96 otherwise, so 70 tells the two
    // forms apart with and without touch.
    const bool low = card->y1 - card->y0 < 70;
    const float inset = 10;
    if (low) {
      // A narrow card keeps its room for the words.
      const bool glyph = card->x1 - card->x0 >= kGlyphCardWidth;
      if (glyph) kindGlyph(cb, kind, card->x0 + inset + kGlyph / 2, (card->y0 + card->y1) / 2, dimmed(t.text, off));
      const float tx = glyph ? card->x0 + inset + kGlyph + 8 : card->x0 + 8;
      // Title and subtitle share the height and meet 2 below the middle: in a card 56 high they
      // take 6 to 30 and 30 to 50.
      p.wordsTo(tx, p.baseline(label, card->y0 + 6, (card->y0 + card->y1) / 2 + 2), label,
                localised(kExportKinds[kind].title), card->x1 - 6, dimmed(t.text, off));
      p.wordsTo(tx, p.baseline(caption, (card->y0 + card->y1) / 2 + 2, card->y1 - 6), caption,
                localised(kExportKinds[kind].subtitle), card->x1 - 6, dimmed(t.textSecondary, off));
    } else {
      kindGlyph(cb, kind, card->x0 + inset + kGlyph / 2, card->y0 + inset + kGlyph / 2, dimmed(t.text, off));
      // Measured from the card's top, the glyph takes 10 to 26, the title 30 to 46, and two
      // subtitle lines of 14 end at 74. That fits the 80 of kCardHigh, but a third line would not.
      const float titleTop = card->y0 + inset + kGlyph + 4;
      p.wordsTo(card->x0 + inset, p.baseline(label, titleTop, titleTop + 16), label,
                localised(kExportKinds[kind].title), card->x1 - 6, dimmed(t.text, off));
      const std::vector<std::string> lines =
          kit::wrapLines(p, caption, localised(kExportKinds[kind].subtitle), card->x1 - card->x0 - inset - 6, 2);
      float y = titleTop + 16;
      for (const std::string& line : lines) {
        p.wordsTo(card->x0 + inset, p.baseline(caption, y, y + 14), caption, line.c_str(), card->x1 - 6,
                  dimmed(t.textSecondary, off));
        y += 14;
      }
    }
  }

  // Draws a caption in the 20 above y, the room the layout reserves as kHeading, then a rule from
  // 6 after the words to x1 if any room is left. Takes the untranslated text, as it calls
  // localised itself.
  const auto heading = [&](const char* text, float x0, float x1, float y) {
    const float top = y - 20;
    p.words(x0, p.baseline(caption, top, y - kHeadingGap), caption, 0, localised(text), t.textSecondary);
    const float end = x0 + p.measure(caption, localised(text)).width + 6;
    if (end < x1) cb.line(end, y - 10, x1, y - 10, 1, t.separator);
  };

  // Animation button.
  if (const Target* a = findTag(kTagExportAnimation, 0)) {
    const Target* scaleGroup = nullptr;
    const int32_t gi = targets.find(targetId("sprite.export.scale"));
    if (gi >= 0) scaleGroup = &targets.targets[gi];
    // Lets the heading's rule run as far as the scale segments when these reach further right than
    // the button.
    const float rowRight = scaleGroup ? std::max(a->x1, scaleGroup->x1) : a->x1;
    heading("Animation", a->x0, rowRight, a->y0);
    kit::State st = stateOf(*a);
    // The clip is indexed last, once the list is known not to be empty and the choice not to be
    // negative.
    const char* name = doc.clips.empty() ? localised("This image has no animations yet")
                       : e.choice.clip < 0 ? localised("None")
                                           : doc.clips[static_cast<size_t>(e.choice.clip)].name.c_str();
    cb.rect(a->x0, a->y0, a->x1, a->y1, kSmallRadius, st.pressed ? t.fillPressed : (st.hovered ? t.fillHover : t.fill));
    const uint32_t ink = kit::faded(t.text, st);
    const float iconSize = s.iconSize;
    // The icon ends 6 before the button's right edge and the name stops another 6 before the icon.
    p.wordsTo(a->x0 + 10, p.baseline(body, a->y0, a->y1), body, name, a->x1 - iconSize - 12, ink);
    kit::drawIcon(cb, kit::Icon::ShowMenu, a->x1 - 6 - iconSize / 2, (a->y0 + a->y1) / 2, iconSize, ink);
    if (st.focused) kit::focusRing(p, a->x0, a->y0, a->x1, a->y1, kSmallRadius);
  }

  // Frame chips.
  const int32_t framesIndex = targets.find(targetId("sprite.export.frames"));
  // The group target exists only when layoutExport placed chips, which takes a frame export and a
  // clip with frames.
  if (framesIndex >= 0 && e.choice.clip >= 0) {
    const Target& group = targets.targets[framesIndex];
    heading("Frame", group.x0, group.x1, group.y0);
    const Clip& clip = doc.clips[static_cast<size_t>(e.choice.clip)];
    for (size_t i = 0; i < clip.frames.size(); ++i) {
      const Target* chip = findTag(kTagExportFrame, static_cast<uint32_t>(i));
      if (chip == nullptr) continue;
      const kit::State st = stateOf(*chip);
      cellChecker(cb, t, chip->x0 + kChipInset, chip->y0 + kChipInset, chip->x1 - kChipInset, chip->y1 - kChipInset,
                  kChecker);
      // i is a position in the clip, while clip.frames[i] is the cell shown there. The cell goes
      // over the checkerboard, which shows through its transparent parts.
      cb.pixels(chip->x0 + kChipInset, chip->y0 + kChipInset, chip->x1 - kChipInset, chip->y1 - kChipInset,
                kPictureCellBase + static_cast<uint32_t>(clip.frames[i]));
      // Compares positions, not cells, so a cell that occurs twice in the clip is marked once.
      const bool chosen = static_cast<int32_t>(i) == e.choice.frame;
      cb.stroke(chip->x0, chip->y0, chip->x1, chip->y1, 4, chosen ? t.accent : (st.hovered ? t.textSecondary : t.separator));
      if (chosen) cb.stroke(chip->x0 + 1, chip->y0 + 1, chip->x1 - 1, chip->y1 - 1, 3, t.accent);
    }
  }

  // Scale segments.
  const int32_t scaleIndex = targets.find(targetId("sprite.export.scale"));
  if (scaleIndex >= 0) {
    const Target& group = targets.targets[scaleIndex];
    heading("Scale", group.x0, std::max(group.x1, group.x0 + 120), group.y0);
    int hovered = -1;
    int pressed = -1;
    int focused = -1;
    // For the other three -1 means no segment; this one falls back to the first segment if no
    // entry of kScales equals the choice.
    int chosen = 0;
    for (int i = 0; i < 4; ++i) {
      if (kScales[i] == e.choice.scale) chosen = i;
      const Target* seg = findTag(kTagExportScale, static_cast<uint32_t>(i));
      if (seg == nullptr) continue;
      const kit::State st = stateOf(*seg);
      if (st.hovered) hovered = i;
      if (st.pressed) pressed = i;
      if (st.focused) focused = i;
    }
    kit::segmented(p, group.x0, group.y0, kScaleLabels, 4, chosen, hovered, pressed, false, focused,
                   right - group.x0);
  }

  // Preview: the chosen export's picture, enlarged by a whole factor where it fits.
  const float px0 = e.preview[0] + kPreviewInset;
  const float py0 = e.preview[1] + kPreviewInset;
  const float px1 = e.preview[2] - kPreviewInset;
  const float py1 = e.preview[3] - kPreviewInset;
  cb.rect(e.preview[0], e.preview[1], e.preview[2], e.preview[3], kSmallRadius, t.fill);
  int32_t pw = 0;
  int32_t ph = 0;
  uint32_t picture = kPictureMain;
  // The size comes without choice.scale, which exportInfo multiplies in itself, so the preview
  // does not grow with the chosen scale. The room is tested too, since a preview of 16 or less
  // would give a factor of zero or below.
  if (exportSize(doc, e.choice, &pw, &ph) && px1 > px0 && py1 > py0) {
    const Clip* clip = e.choice.clip >= 0 ? &doc.clips[static_cast<size_t>(e.choice.clip)] : nullptr;
    // A sheet, and a frame or GIF without a clip, keep kPictureMain.
    if (e.choice.kind == kExportFrame && clip) {
      picture = kPictureCellBase + static_cast<uint32_t>(clip->frames[static_cast<size_t>(e.choice.frame)]);
    } else if (e.choice.kind == kExportGif && clip) {
      picture = kPictureCellBase + static_cast<uint32_t>(clip->frames[static_cast<size_t>(gifFrame)]);
    } else if (e.choice.kind == kExportStrip) {
      picture = kPictureExportStrip;
    }
    float scale = std::min((px1 - px0) / static_cast<float>(pw), (py1 - py0) / static_cast<float>(ph));
    // Whole factors keep the pixels equally large. A 32 x 32 picture in a room of 134 x 110 gets
    // min(4.19, 3.44), cut to 3, and is drawn 96 x 96. Below 1 the fraction stays, or a large
    // picture would shrink to nothing.
    if (scale >= 1) scale = std::floor(scale);
    const float w = static_cast<float>(pw) * scale;
    const float h = static_cast<float>(ph) * scale;
    const float x = std::floor((px0 + px1 - w) / 2);
    const float y = std::floor((py0 + py1 - h) / 2);
    cellChecker(cb, t, x, y, x + w, y + h, kChecker);
    cb.pixels(x, y, x + w, y + h, picture);
  }
  const std::string info = exportInfo();
  p.wordsTo(e.info[0], p.baseline(caption, e.info[1], e.info[3]), caption, info.c_str(), e.info[2], t.textSecondary);
  const std::string file = exportName();
  p.wordsTo(e.file[0], p.baseline(caption, e.file[1], e.file[3]), caption, file.c_str(), e.file[2], t.text);

  // Buttons.
  const Target* copy = findTag(kTagExportCopy, 0);
  for (const Target* b : {findTag(kTagExportCancel, 0), copy, findTag(kTagExportSave, 0)}) {
    if (b == nullptr) continue;
    const bool primary = b->data[0] == kTagExportSave;
    // label is an offset into the targets' text pool, so the button shows the very words the
    // layout gave its target.
    const char* text = targets.pool.data + b->label;
    kit::button(p, b->x0, b->y0, b->x1, b->y1, primary ? kit::ButtonKind::Primary : kit::ButtonKind::Secondary, text,
                kit::Icon::None, stateOf(*b), false);
  }
  // layoutExport disables Copy for a GIF and sets this same note as its value; here it appears
  // while the pointer is over the button. It comes last so that it covers what lies beneath.
  if (copy && e.choice.kind == kExportGif && stateOf(*copy).hovered) {
    const std::vector<std::string> lines = kit::wrapLines(p, caption, localised(kExportCopyNote), kBubbleWidth - 16, 3);
    // The 12 is 6 of padding above and below the lines. The bottom edge is fixed 6 above the
    // button, so more lines make the bubble grow upwards.
    const float bh = static_cast<float>(lines.size()) * kExportLine + 12;
    // May reach 40 past the button, but not past the card's inner edge.
    const float bx1 = std::min(right, copy->x1 + 40);
    const float bx0 = bx1 - kBubbleWidth;
    const float by1 = copy->y0 - 6;
    cb.rect(bx0, by1 - bh, bx1, by1, kSmallRadius, t.raised);
    cb.stroke(bx0, by1 - bh, bx1, by1, kSmallRadius, t.hairline);
    float y = by1 - bh + 6;
    for (const std::string& line : lines) {
      p.words(bx0 + 8, p.baseline(caption, y, y + kExportLine), caption, 0, line.c_str(), t.text);
      y += kExportLine;
    }
  }
}

}  // namespace tvu::pixel
