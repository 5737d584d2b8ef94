// The export sheet's arrangement: the card centred over the view, the title
// row, the four kind cards, the hint, the animation, frame and scale rows, the
// preview with its lines and the buttons; and the information line's text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/pixel/gif_encode.h"
#include "editor/pixel/sprite_export_words.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"
#include "editor/settings/pack_words.h"

namespace tvu::pixel {
namespace {

// Works out where everything on the export sheet goes and registers it as targets for input and
// for drawExport. layoutExport first adds up the heights of all sections to centre the card, then
// walks down the same sections with y, so a change to one section's height has to be made in both
// passes. Rectangles that are needed for drawing are also kept in exportSheet. The sheet has a
// wide form with the preview beside the options and a narrow one with it below. exportInfo builds
// the information line from the current choice, using the text helpers here.
constexpr float kViewInset = 16;   // the card keeps this much of the view free at each side
constexpr float kCardWidth = 560;
constexpr float kCardWidthDense = 620;
constexpr float kMargin = 16;
constexpr float kMarginDense = 20;
constexpr float kExportTitleRow = 28;
constexpr float kTitleRowDense = 44;
constexpr float kCloseSide = 22;
constexpr float kCloseSideDense = 44;
constexpr float kCardGap = 8;
constexpr float kNarrowInner = 422;
constexpr float kNarrowInnerDense = 464;
constexpr float kCardHigh = 80;
constexpr float kCardHighDense = 96;
constexpr float kCardLow = 56;
constexpr float kCardLowDense = 64;
constexpr float kSectionGap = 12;
constexpr float kHeading = 20;
constexpr float kPreviewColumn = 150;
constexpr float kPreviewColumnDense = 180;
constexpr float kPreviewMin = 110;
constexpr float kPreviewMinDense = 140;
constexpr float kPreviewLow = 80;
constexpr float kPreviewLowDense = 96;
constexpr float kExportButtonGap = 8;
constexpr float kAnimationButtonMax = 260;
constexpr uint32_t kHintLines = 4;

// A document whose clips are all empty counts as having none, just like one without clips.
bool anyClipHasFrames(const SpriteDoc& doc) {
  return std::any_of(doc.clips.begin(), doc.clips.end(), [](const Clip& c) { return !c.frames.empty(); });
}

// count picks the singular or plural form but is not inserted by itself; it has to be among args
// as well if the text shows it.
std::string pluralFilled(const char* singular, const char* plural, int64_t count, std::initializer_list<L10nArg> args) {
  const char* format = l10nLookupPlural(l10nHash(singular), singular, plural, count);
  char out[256];
  const uint32_t length = l10nFormat(out, sizeof out, format, args.begin(), static_cast<uint32_t>(args.size()));
  // The length is capped at 255, the room in out before its last byte, so a longer result is cut
  // and not read past the buffer.
  return std::string(out, std::min<size_t>(length, sizeof out - 1));
}

// "%s · %s", localised.
std::string joined(const std::string& a, const std::string& b) {
  const char* format = localised("%s \u00B7 %s");
  // Finds both places in the translated format by hand and copies the parts in as they are. A "%s"
  // inside a or b is therefore plain text, and no length limit applies. A translation without two
  // places falls back to the fixed form.
  const char* at = std::strstr(format, "%s");
  const char* second = at ? std::strstr(at + 2, "%s") : nullptr;
  if (!at || !second) return a + " \u00B7 " + b;
  return std::string(format, at) + a + std::string(at + 2, second) + b + std::string(second + 2);
}

}  // namespace

// tavlo-texts: every text
const char* exportSaveLabel(uint32_t platform) {
  // Returns the untranslated text; layoutExport passes it through localised.
  if (platform == kPlatformIpad) return "Share\u2026";
  if (platform == kPlatformWeb) return "Download";
  return "Save\u2026";
}

// Turns 125 into "1.25", or "1,25" for a comma locale, and 5 into "0.05". Expects zero or more.
std::string exportSeconds(int32_t hundredths, const char* locale) {
  // Matches the bare language codes exactly; a null or different locale gets a point.
  const bool comma = locale && (std::strcmp(locale, "de") == 0 || std::strcmp(locale, "es") == 0 ||
                                std::strcmp(locale, "fr") == 0);
  char text[32];
  std::snprintf(text, sizeof text, "%d%c%02d", hundredths / 100, comma ? ',' : '.', hundredths % 100);
  return text;
}

// Joins the size, a description that depends on the kind, and the byte size, for example "64 × 32
// → 256 × 128 px" first at scale 4.
std::string SpriteView::exportInfo() {
  const ExportChoice& c = exportSheet.choice;
  int32_t w = 0;
  int32_t h = 0;
  exportSize(doc, c, &w, &h);
  std::string size;
  if (c.scale > 1) {
    // Widened to 64 bits before multiplying, so that a large picture times its scale cannot
    // overflow an int32_t.
    size = filled("{width} \u00D7 {height} \u2192 {scaledWidth} \u00D7 {scaledHeight} px",
                  {numberArg("width", w), numberArg("height", h), numberArg("scaledWidth", int64_t{w} * c.scale),
                   numberArg("scaledHeight", int64_t{h} * c.scale)});
  } else {
    size = filled("{width} \u00D7 {height} px", {numberArg("width", w), numberArg("height", h)});
  }
  // Null for no clip or an index outside the list; the cases below then use an empty name, zero
  // frames or a rate of 0.
  const Clip* clip = c.clip >= 0 && c.clip < static_cast<int32_t>(doc.clips.size())
                         ? &doc.clips[static_cast<size_t>(c.clip)]
                         : nullptr;
  const auto frames = clip ? static_cast<int64_t>(clip->frames.size()) : 0;
  std::string what;
  switch (c.kind) {
    case kExportFrame:
      // The choice counts frames from 0, the text from 1.
      what = filled("frame {number} of {animation}",
                    {numberArg("number", int64_t{c.frame} + 1), textArg("animation", clip ? clip->name.c_str() : "")});
      break;
    case kExportStrip:
      what = pluralFilled("{count} frame in a row", "{count} frames in a row", frames, {numberArg("count", frames)});
      break;
    case kExportGif: {
      // gifDelay supplies the delay in hundredths of a second that exportSeconds expects.
      const std::string seconds = exportSeconds(gifDelay(clip ? clip->fps : 0), l10nLocaleCode());
      what = pluralFilled("{count} frame, {seconds} s each, loops", "{count} frames, {seconds} s each, loops", frames,
                          {numberArg("count", frames), textArg("seconds", seconds.c_str())});
      break;
    }
    default:
      what = localised(doc.image.layers.size() > 1 ? "the whole image, layers merged" : "the whole image");
      break;
  }
  return joined(size, what) + " \u00B7 " + packs::sizeWords(exportBytes().size());
}

// Appends the sheet's targets to those already in the list. The loop below must come before the
// first addTarget, or it would strip the sheet's own buttons of their actions too.
void SpriteView::layoutExport() {
  // The view's own targets stay for drawing but take no presses or focus meanwhile.
  for (uint32_t i = 0; i < targets.count; ++i) targets.targets[i].actions = 0;
  ExportSheet& e = exportSheet;
  const bool dense = touch != 0;
  const kit::Sizes& s = kit::sizes(density());
  const float ctl = s.buttonHeight;
  // The outer limit stops the width from going negative in a view narrower than 32.
  const float cardWidth = std::max(0.0f, std::min(width - 2 * kViewInset, dense ? kCardWidthDense : kCardWidth));
  const float m = dense ? kMarginDense : kMargin;
  const float inner = cardWidth - 2 * m;
  // Without touch the inner width is the view's width less 64, so the narrow form starts below a
  // view width of 486. With touch it is less 72, which gives 536.
  const bool narrow = inner < (dense ? kNarrowInnerDense : kNarrowInner);
  const float x0 = std::floor((width - cardWidth) / 2);
  const float left = x0 + m;
  const float right = x0 + cardWidth - m;
  const float titleRow = dense ? kTitleRowDense : kExportTitleRow;
  const float cardHigh = narrow ? (dense ? kCardLowDense : kCardLow) : (dense ? kCardHighDense : kCardHigh);
  const bool withClips = anyClipHasFrames(doc);
  const Clip* clip = e.choice.clip >= 0 ? &doc.clips[static_cast<size_t>(e.choice.clip)] : nullptr;

  // Serves only to give the painter something to measure text with. It is set up and destroyed by
  // hand, so an early return added further down would have to destroy it too.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  uint32_t hintLines = 0;
  if (!withClips) {
    hintLines = static_cast<uint32_t>(
        kit::wrapLines(p, body, localised(kExportHint), inner, kHintLines).size());
  }

  // Heights first, so the card can be centred.
  const float previewWidth = narrow ? inner : (dense ? kPreviewColumnDense : kPreviewColumn);
  // The wide form leaves two section gaps between the columns: at full width without touch, 528 -
  // 150 - 24 = 354 remain for the options.
  const float optionsWidth = narrow ? inner : inner - previewWidth - 2 * kSectionGap;
  const float chip = ctl;
  // n chips need only n - 1 gaps, hence the extra gap in the numerator: chips of 28 in 354 give
  // 362 / 36, so 10. The minimum of 1 keeps the divisions by perRow valid when there is hardly any
  // room.
  const auto perRow = static_cast<size_t>(std::max(1.0f, std::floor((optionsWidth + kExportButtonGap) / (chip + kExportButtonGap))));
  const size_t chipCount = e.choice.kind == kExportFrame && clip ? clip->frames.size() : 0;
  // Rounds up, so 23 frames at 10 to a row take 3 rows.
  const size_t chipRows = chipCount == 0 ? 0 : (chipCount + perRow - 1) / perRow;
  // The animation and scale rows, each a heading, a control and the gap after it.
  float options = (kHeading + ctl + kSectionGap) * 2;
  // The last row has no gap below it. Without rows this comes out as -8, so it may be used only
  // where chipRows is above 0.
  const float chipsHigh = static_cast<float>(chipRows) * (chip + kExportButtonGap) - kExportButtonGap;
  if (chipRows > 0) options += kHeading + chipsHigh + kSectionGap;
  const float lines = 2 * kExportLine;
  float previewHigh = 0;
  float linesAt = 0;  // below the options' top
  if (narrow) {
    previewHigh = dense ? kPreviewLowDense : kPreviewLow;
    linesAt = options + previewHigh;
  } else {
    // options ends with a gap, so leaving that out lines the preview's bottom up with the last
    // control.
    previewHigh = std::max(dense ? kPreviewMinDense : kPreviewMin, options - kSectionGap);
    // The lines start below the taller column. With controls of 28 and no chips, options is 120
    // and the preview 110, so they start at 122.
    linesAt = std::max(options, previewHigh + kSectionGap);
  }
  const float body0 = linesAt + lines;
  const float hintHigh = hintLines > 0 ? static_cast<float>(hintLines) * kExportLine + kSectionGap : 0;
  // The terms follow the order in which y advances below, with body0 covering the options, the
  // preview and the two text lines.
  const float total = m + titleRow + 2 * kSectionGap + cardHigh + kSectionGap + hintHigh + body0 + kSectionGap + ctl + m;
  // A card too tall to centre keeps its top 8 below the view's edge.
  const float y0 = std::max(kViewInset / 2, std::floor((height - total) / 2));
  e.sheet[0] = x0;
  e.sheet[1] = y0;
  e.sheet[2] = x0 + cardWidth;
  e.sheet[3] = y0 + total;

  const int32_t card = addTarget(-1, kRoleDialog, "sprite.export", localised("Export Sprite"), e.sheet[0], e.sheet[1],
                                 e.sheet[2], e.sheet[3], 0, kLayerExport, 0, 0);
  // The targets that follow name this card, or a group inside it, as their parent.
  targets.targets[card].flags |= kTargetModal;
  float y = y0 + m;
  addTarget(card, kRoleHeading, "sprite.export.title", localised("Export Sprite"), left, y, right - (dense ? kCloseSideDense : kCloseSide) - kExportButtonGap,
            y + titleRow, 0, kLayerExport, 0, 0);
  const float close = dense ? kCloseSideDense : kCloseSide;
  // Centres the button in the title row: 3 from its top without touch, and flush with it on touch,
  // where both are 44.
  const float closeTop = y + (titleRow - close) / 2;
  addTarget(card, kRoleButton, "sprite.export.close", localised("Close"), right - close, closeTop, right,
            closeTop + close, kActionPress, kLayerExport, kTagExportClose, 0);
  y += titleRow;
  // Puts the separator 6 below the title row, which leaves 18 down to the kind cards.
  e.titleBottom = y + kSectionGap / 2;
  y += 2 * kSectionGap;

  const float cardStep = std::floor((inner - 3 * kCardGap) / 4);
  for (uint32_t k = 0; k < 4; ++k) {
    const float cx0 = left + static_cast<float>(k) * (cardStep + kCardGap);
    // The last card ends at the margin and takes up what rounding left over: an inner width of 421
    // gives three cards of 99 and one of 100.
    const float cx1 = k == 3 ? right : cx0 + cardStep;
    char name[40];
    std::snprintf(name, sizeof name, "sprite.export.%s", kExportKinds[k].word);
    const int32_t t = addTarget(card, kRoleRadio, name, localised(kExportKinds[k].title), cx0, y, cx1, y + cardHigh,
                                kActionPress, kLayerExport, kTagExportKind, k);
    targets.setValue(t, localised(kExportKinds[k].subtitle));
    // Availability is asked at scale 1, so the scale chosen at the moment does not count against a
    // kind.
    if (!exportAvailable(doc, ExportChoice{static_cast<uint8_t>(k), e.choice.clip, e.choice.frame, 1})) {
      targets.targets[t].flags |= kTargetDisabled;
    }
    if (e.choice.kind == k) targets.targets[t].flags |= kTargetSelected;
  }
  y += cardHigh + kSectionGap;

  // Cleared on each layout, because drawExport shows the hint whenever this rectangle has a height
  // and would otherwise use an old one.
  e.hint[0] = e.hint[1] = e.hint[2] = e.hint[3] = 0;
  if (hintLines > 0) {
    addTarget(card, kRoleText, "sprite.export.hint", localised(kExportHint), left, y, right,
              y + static_cast<float>(hintLines) * kExportLine, 0, kLayerExport, 0, 0);
    e.hint[0] = left;
    e.hint[1] = y;
    e.hint[2] = right;
    e.hint[3] = y + static_cast<float>(hintLines) * kExportLine;
    // hintHigh includes the gap after the text, which the rectangle above leaves out.
    y += hintHigh;
  }

  const float optionsTop = y;
  const float optionsRight = left + optionsWidth;
  // Animation.
  y += kHeading;
  const char* clipName = clip ? clip->name.c_str() : localised("None");
  const float buttonRight = std::min(optionsRight, left + kAnimationButtonMax);
  const int32_t animation = addTarget(card, kRoleButton, "sprite.export.animation", localised("Animation"), left, y,
                                      buttonRight, y + ctl, kActionPress | kActionShowMenu, kLayerExport,
                                      kTagExportAnimation, 0);
  targets.setValue(animation, clipName);
  if (!withClips) targets.targets[animation].flags |= kTargetDisabled;
  y += ctl + kSectionGap;
  // Frames of the clip, for a frame export.
  if (chipRows > 0) {
    y += kHeading;
    const int32_t group = addTarget(card, kRoleGroup, "sprite.export.frames", localised("Frame"), left, y, optionsRight,
                                    y + chipsHigh, 0, kLayerExport, 0, 0);
    // With 10 to a row, chip 12 lands in column 2 of row 1, both counted from 0. The position i
    // goes along with the tag, and drawExport finds the chip by it.
    for (size_t i = 0; i < chipCount; ++i) {
      const float cx = left + static_cast<float>(i % perRow) * (chip + kExportButtonGap);
      const float cy = y + static_cast<float>(i / perRow) * (chip + kExportButtonGap);
      char name[48];
      std::snprintf(name, sizeof name, "sprite.export.frame.%u", static_cast<unsigned>(i));
      const std::string label = filled("Frame {number}", {numberArg("number", static_cast<int64_t>(i) + 1)});
      const int32_t t = addTarget(group, kRoleRadio, name, label.c_str(), cx, cy, cx + chip, cy + chip, kActionPress,
                                  kLayerExport, kTagExportFrame, static_cast<uint32_t>(i));
      if (static_cast<int32_t>(i) == e.choice.frame) targets.targets[t].flags |= kTargetSelected;
    }
    y += chipsHigh + kSectionGap;
  }
  // Scale.
  y += kHeading;
  const char* labels[4];
  for (uint32_t i = 0; i < 4; ++i) labels[i] = kScaleLabels[i];
  float rects[16];
  // Fills rects with left, top, right and bottom for each of the 4 segments. The group below
  // therefore runs from the first segment's entries 0 and 1 to the last one's 14 and 15.
  kit::segmentedLayout(p, left, y, labels, 4, rects, optionsWidth);
  const int32_t scaleGroup = addTarget(card, kRoleGroup, "sprite.export.scale", localised("Scale"), rects[0], rects[1],
                                       rects[14], rects[15], 0, kLayerExport, 0, 0);
  for (uint32_t i = 0; i < 4; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "sprite.export.scale.%d", kScales[i]);
    const int32_t t = addTarget(scaleGroup, kRoleRadio, name, labels[i], rects[i * 4], rects[i * 4 + 1],
                                rects[i * 4 + 2], rects[i * 4 + 3], kActionPress, kLayerExport, kTagExportScale, i);
    if (e.choice.scale == kScales[i]) targets.targets[t].flags |= kTargetSelected;
  }
  y += ctl + kSectionGap;

  // The preview: a column at the right, or below the options when narrow.
  const float px0 = narrow ? left : right - previewWidth;
  // options already ends with a gap, so the narrow preview needs no further space above it.
  const float py0 = narrow ? optionsTop + options : optionsTop;
  e.preview[0] = px0;
  e.preview[1] = py0;
  e.preview[2] = px0 + previewWidth;
  e.preview[3] = py0 + previewHigh;
  addTarget(card, kRoleGroup, "sprite.export.preview", localised("Preview"), e.preview[0], e.preview[1], e.preview[2],
            e.preview[3], 0, kLayerExport, 0, 0);
  // Both lines span the card's full inner width, in the wide form too, as they lie below both
  // columns.
  e.info[0] = left;
  e.info[1] = optionsTop + linesAt;
  e.info[2] = right;
  e.info[3] = e.info[1] + kExportLine;
  e.file[0] = left;
  e.file[1] = e.info[3];
  e.file[2] = right;
  e.file[3] = e.info[3] + kExportLine;
  const std::string fileName = exportName();
  addTarget(card, kRoleText, "sprite.export.file", fileName.c_str(), e.file[0], e.file[1], e.file[2], e.file[3], 0,
            kLayerExport, 0, 0);

  // Buttons, right-aligned: Cancel, Copy, then the primary save.
  const float by0 = e.sheet[3] - m - ctl;
  const bool noBytes = exportBytes().empty();
  // tavlo-texts: from exportSaveLabel, marked
  const char* saveLabel = localised(exportSaveLabel(hostPlatform));
  // Measured with the same button kinds that drawExport uses, so that the words fit the drawn
  // buttons. Each width fixes where the next button to the left ends.
  const float saveWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, saveLabel, kit::Icon::None, false);
  const float copyWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Copy"), kit::Icon::None, false);
  const float cancelWidth =
      kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, false);
  const int32_t save = addTarget(card, kRoleButton, "sprite.export.save", saveLabel, right - saveWidth, by0, right,
                                 by0 + ctl, kActionPress, kLayerExport, kTagExportSave, 0);
  if (noBytes) targets.targets[save].flags |= kTargetDisabled;
  const float copyRight = right - saveWidth - kExportButtonGap;
  const int32_t copy = addTarget(card, kRoleButton, "sprite.export.copy", localised("Copy"), copyRight - copyWidth, by0,
                                 copyRight, by0 + ctl, kActionPress, kLayerExport, kTagExportCopy, 0);
  // A GIF cannot be copied even when its bytes are there; the note set as the value gives the
  // button a text to go with that.
  if (noBytes || e.choice.kind == kExportGif) targets.targets[copy].flags |= kTargetDisabled;
  if (e.choice.kind == kExportGif) targets.setValue(copy, localised(kExportCopyNote));
  const float cancelRight = copyRight - copyWidth - kExportButtonGap;
  addTarget(card, kRoleButton, "sprite.export.cancel", localised("Cancel"), cancelRight - cancelWidth, by0, cancelRight,
            by0 + ctl, kActionPress, kLayerExport, kTagExportCancel, 0);
  // Has to stay after the last use of p, which still measures the button widths above.
  scratch.destroy();
}

}  // namespace tvu::pixel
