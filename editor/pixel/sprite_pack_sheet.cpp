// The pack picture's read-only banner and the edit-a-copy sheet: their
// arrangement, their drawing into retained layers, and the sheet's activations
// and modal events.
#include <algorithm>
#include <cmath>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/pixel/pixel_glyphs.h"
#include "editor/pixel/sheet_card.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

constexpr float kPackCardWidth = 420;
constexpr float kCardWidthTouch = 480;
// Taken off the view's width as a whole, so a narrow view keeps 16 on each side: a view 400 wide
// gives a card 368 wide at x 16.
constexpr float kCardMargin = 32;
// A card taller than the view starts here and runs off the bottom, so its title stays in view.
constexpr float kCardTopMin = 16;
constexpr float kPadding = 20;
constexpr float kLabelGap = 12;
constexpr float kPackButtonGap = 8;
constexpr float kSwitchGap = 10;
// The cap for the credit's line count in layoutCopy and for the wrap arrays in drawCopy. Both have
// to use the same number, or the height kept for the text and the lines drawn would differ.
constexpr uint32_t kWrapLines = 8;

// An empty list gives true without reading places[0], since the lambda is then not called.
bool oneFile(const std::vector<credits::Place>& places) {
  return std::all_of(places.begin(), places.end(), [&](const credits::Place& p) { return p.file == places[0].file; });
}

}  // namespace

// The words, button label and tag have to match those in drawBanner. A press on the button carries
// kTagEditCopy, which copyActivate answers by opening the sheet.
float SpriteView::layoutBanner(float top) {
  return layoutBand(top, "sprite.readonly", bannerWords(), "sprite.readonly.editCopy", "Edit a Copy", kTagEditCopy);
}

// Draws for a pack picture only; layoutBanner makes no such test itself.
void SpriteView::drawBanner() {
  if (pack.fromPack) drawBand(kGlyphLocked, bannerWords(), "Edit a Copy", kTagEditCopy);
}

// Arranges the sheet by running one lambda twice: first at top 0 to learn the card's height, then
// at the centred top to add the targets. Since both runs share the same arithmetic, the card fits
// its rows. Positions that drawCopy needs besides the targets are left in copySheet.
void SpriteView::layoutCopy() {
  CopySheet& c = copySheet;
  // Whatever was laid out before the sheet loses its actions, so it can't be worked from under the
  // modal card. This has to come before the second place call, which adds the sheet's own targets
  // with their actions.
  for (uint32_t i = 0; i < targets.count; ++i) targets.targets[i].actions = 0;
  // Only gives the painter something to measure text with; nothing recorded here is shown. It has
  // to live until the second place call is done, since that still measures button and segment
  // widths.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = painterFor(scratch);
  const kit::Sizes& s = kit::sizes(density());
  const float cardWidth = std::min(touch ? kCardWidthTouch : kPackCardWidth, width - kCardMargin);
  const float x0 = std::floor((width - cardWidth) / 2);
  const float x1 = x0 + cardWidth;
  const float left = x0 + kPadding;
  const float right = x1 - kPadding;
  const kit::Type title = kit::type(kit::TypeRole::Title, density());
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const kit::Type code = kit::type(kit::TypeRole::MonoSmall, density());
  // A fixed sample gives the line box of each type, so row heights don't depend on the words
  // shown.
  const TVUTextMetrics titleBox = p.measure(title, "Ag");
  const TVUTextMetrics noteBox = p.measure(note, "Ag");
  const TVUTextMetrics codeBox = p.measure(code, "Ag");
  const float noteLine = noteBox.ascent + noteBox.descent;
  // The wider of the two labels sets the column, so the name field and the segments start at the
  // same x.
  const float labels = std::max(p.measure(label, localised("Name")).width, p.measure(label, localised("Copy")).width) +
                       kLabelGap;
  const char* segmentLabels[] = {localised("Selected Frame"), localised("Whole Sheet")};

  std::string what;
  const int32_t w = doc.image.width;
  const int32_t h = doc.image.height;
  const int32_t g = doc.gridSize;
  if (c.copyFrame) {
    what = filled("The frame at ({x}, {y}), {width} \u00D7 {height}",
                  {numberArg("x", c.frame.x), numberArg("y", c.frame.y), numberArg("width", c.frame.w),
                   numberArg("height", c.frame.h)});
  } else if (g >= 1 && int64_t{std::max(1, w / g)} * std::max(1, h / g) >= 2) {
    // Counts whole cells only, with at least one each way: a 40 × 16 image with grid 16 has 2 × 1
    // = 2 frames, and the 8 columns left over don't count. The branch is taken only for a grid of
    // 1 or more, so the division never meets zero. The product is taken in 64 bits so that it
    // can't overflow.
    const int64_t count = int64_t{std::max(1, w / g)} * std::max(1, h / g);
    what = filled(count == 1 ? "The whole sheet, {width} \u00D7 {height}, {count} frame"
                             : "The whole sheet, {width} \u00D7 {height}, {count} frames",
                  {numberArg("width", w), numberArg("height", h), numberArg("count", count)});
  } else {
    what = filled("The whole image, {width} \u00D7 {height}", {numberArg("width", w), numberArg("height", h)});
  }
  std::string repoint;
  std::string first;
  std::string more;
  const auto count = static_cast<int64_t>(c.places.size());
  if (!c.places.empty()) {
    const char* file = c.places[0].file.c_str();
    // The file is named in the switch's label only when all places lie in it; otherwise the label
    // gives just the number.
    repoint = oneFile(c.places)
                  ? filled(count == 1 ? "Use the copy where the game names it ({count} place in {file})"
                                      : "Use the copy where the game names it ({count} places in {file})",
                           {numberArg("count", count), textArg("file", file)})
                  : filled(count == 1 ? "Use the copy where the game names it ({count} place)"
                                      : "Use the copy where the game names it ({count} places)",
                           {numberArg("count", count)});
    // The text carried by the place's target. drawCopy doesn't paint this string; it builds the
    // location and the two diff lines from places[0] again.
    first = filled("{file}, line {line}", {textArg("file", file), numberArg("line", c.places[0].line)}) + ": " +
            c.places[0].after;
    if (count == 2 && c.places[1].file == c.places[0].file) {
      more = filled("\u2026 and line {line}, the same change", {numberArg("line", c.places[1].line)});
    } else if (count >= 2) {
      more = filled(count - 1 == 1 ? "\u2026 and {count} more place" : "\u2026 and {count} more places",
                    {numberArg("count", count - 1)});
    }
  }
  std::string credit;
  if (!pack.credit.empty() || !pack.author.empty()) {
    // The pack's own credit line wins; title and author stand in only when it is empty. With
    // neither credit nor author there is no credit row at all.
    const std::string who = pack.credit.empty() ? pack.title + ", " + pack.author : pack.credit;
    credit = filled("Its credit comes with it: {credit}. When you change it, Credits says \u201Cchanged\u201D.",
                    {textArg("credit", who.c_str())});
  }
  // The height is needed before anything is drawn, so the text is wrapped here to the same width
  // and cap that drawCopy uses later.
  const uint32_t creditLines = credit.empty() ? 0 : static_cast<uint32_t>(kit::wrapLines(p, note, credit.c_str(), right - left, kWrapLines).size());
  float switchWidth = 0;
  float switchHeight = 0;
  form::switchSize(density(), &switchWidth, &switchHeight);

  // Returns the height of a card whose rows start at top. Even with add false it writes the
  // baselines and tops into copySheet, so the run with the real top has to be the last one.
  auto place = [&](float top, bool add) -> float {
    int32_t sheet = -1;
    // Holds sheet by reference: the dialog's index is set only after this lambda is made, and each
    // row needs it as its parent.
    auto target = [&](uint32_t role, const char* name, const char* text, float a, float b, float cc, float d,
                      uint32_t actions, uint32_t tagKind) {
      return addTarget(sheet, role, name, text, a, b, cc, d, actions, kLayerCopySheet, tagKind, 0);
    };
    if (add) {
      // Reads card[1] and card[3], so the card has to be filled in before the run that adds
      // targets.
      sheet = addTarget(-1, kRoleDialog, "sprite.editCopy", localised("Edit a Copy"), x0, c.card[1], x1, c.card[3], 0,
                        kLayerCopySheet, 0, 0);
      targets.targets[sheet].flags |= kTargetModal;
    }
    // The running top of the next row. Each row moves it by the same amount whether or not targets
    // are added, otherwise the measured height would not match the second run.
    float y = top + kPadding;
    c.titleBaseline = y + titleBox.ascent;
    const float titleHeight = titleBox.ascent + titleBox.descent;
    if (add) target(kRoleHeading, "sprite.editCopy.title", localised("Edit a Copy"), left, y, right, y + titleHeight, 0, 0);
    y += titleHeight + 4;
    c.introBaseline = y + noteBox.ascent;
    if (add) target(kRoleText, "sprite.editCopy.intro", localised("One change, one Undo."), left, y, right, y + noteLine, 0, 0);
    y += noteLine + 4 + 12;
    if (add) {
      const int32_t field = target(kRoleTextField, "sprite.editCopy.name", localised("Name"), left + labels, y, right,
                                   y + s.fieldHeight, kActionPress | kActionFocus, kTagCopyName);
      targets.setValue(field, c.name.c_str());
    }
    y += s.fieldHeight + 12;
    if (c.frameOffered) {
      float rects[8] = {};
      // Width 0 asks for the natural width. The rects of this call are thrown away; the second
      // call below fills them at the final position.
      const float needed = kit::segmentedLayout(p, 0, 0, segmentLabels, 2, rects, 0);
      float sx = left + labels;
      float available = right - sx;
      c.copyLabelY = y;
      // Half a unit of slack absorbs rounding: 259.6 available still takes a control of 260.
      // Beyond that the label keeps a line of its own and the segments go below it, over the full
      // inner width.
      if (available + 0.5f < needed) {
        y += noteLine + 4 + 4;
        sx = left;
        available = right - left;
      }
      // Kept for drawCopy, so the painted control is as wide as the targets laid here.
      c.segmentedWidth = std::min(needed, available);
      kit::segmentedLayout(p, sx, y, segmentLabels, 2, rects, available + 0.5f < needed ? available : 0);
      if (add) {
        const char* names[] = {"sprite.editCopy.frame", "sprite.editCopy.sheet"};
        const uint32_t tags[] = {kTagCopyFrame, kTagCopyWhole};
        for (uint32_t k = 0; k < 2; ++k) {
          const float* r = rects + 4 * k;
          const int32_t t = target(kRoleRadio, names[k], segmentLabels[k], r[0], r[1], r[2], r[3], kActionPress, tags[k]);
          targets.targets[t].flags |= kTargetTogglePresses;
          // Exactly one segment is checked: the first when copyFrame is 1, the second for any
          // other value.
          if ((k == 0) == (c.copyFrame == 1)) targets.targets[t].flags |= kTargetChecked | kTargetSelected;
        }
      }
      y += s.segmentedHeight + 4;
    }
    if (add) target(kRoleText, "sprite.editCopy.what", what.c_str(), left, y, right, y + noteLine, 0, 0);
    y += noteLine + 4 + 12;
    c.placesTop = y;
    if (c.places.empty()) {
      if (add) {
        target(kRoleText, "sprite.editCopy.noPlaces", localised("No script names it yet: the copy is just added."), left,
               y, right, y + noteLine, 0, 0);
      }
      y += noteLine + 4 + 12;
    } else {
      // The taller of the switch and the line of text sets the row, so neither sticks out.
      const float row = std::max(switchHeight, noteLine + 4);
      if (add) {
        const int32_t t = target(kRoleCheckbox, "sprite.editCopy.repoint", repoint.c_str(), left, y, right, y + row,
                                 kActionToggle, kTagCopyRewrite);
        targets.targets[t].flags |= kTargetTogglePresses;
        if (c.rewrite) targets.targets[t].flags |= kTargetChecked;
      }
      y += row + 6;
      // With the rewrite off, the diff and the line about further places take no room, which is
      // why toggling it needs a new layout.
      if (c.rewrite) {
        // Three code lines for two lines of diff: drawCopy leaves half a line above and below.
        // With a line of 14 the box is 42 tall, and the two lines start at 7 and 21.
        const float box = 3 * (codeBox.ascent + codeBox.descent);
        if (add) target(kRoleText, "sprite.editCopy.place", first.c_str(), left, y, right, y + noteLine + 4 + box, 0, 0);
        y += noteLine + 4 + box;
        if (!more.empty()) {
          y += 4;
          if (add) target(kRoleText, "sprite.editCopy.more", more.c_str(), left, y, right, y + noteLine, 0, 0);
          y += noteLine;
        }
      }
      y += 12;
    }
    c.creditTop = y;
    if (!credit.empty()) {
      // The step of noteLine + 4 for each line has to equal the one drawCopy uses, or the text
      // would leave its row.
      const float tall = static_cast<float>(creditLines) * (noteLine + 4);
      if (add) target(kRoleText, "sprite.editCopy.credit", credit.c_str(), left, y, right, y + tall, 0, 0);
      y += tall + 12;
    }
    // Takes height only while there is an error, so the buttons move down when one appears.
    if (!c.error.empty()) {
      if (add) target(kRoleText, "sprite.editCopy.error", c.error.c_str(), left, y, right, y + noteLine, 0, 0);
      y += noteLine + 4 + 12;
    }
    c.buttonsTop = y;
    const float control = s.buttonHeight;
    const float applyWidth =
        std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, localised("Edit a Copy"), kit::Icon::None, false));
    const float cancelWidth =
        std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, false));
    float cancelRight = right - applyWidth - kPackButtonGap;
    float cancelTop = y;
    // Cancel sits left of the main button if it fits and drops below it otherwise. With 160 of
    // inner width, buttons of 110 and 70 and the gap of 8 need 188, so Cancel goes to a second row
    // at the right edge.
    if (cancelRight - cancelWidth < left) {
      cancelRight = right;
      cancelTop = y + control + kPackButtonGap;
    }
    if (add) {
      const int32_t apply = target(kRoleButton, "sprite.editCopy.apply", localised("Edit a Copy"), right - applyWidth, y,
                                   right, y + control, kActionPress, kTagCopyApply);
      // Without a name the button stays in place and keeps its press action, but is marked
      // disabled.
      if (c.name.empty()) targets.targets[apply].flags |= kTargetDisabled;
      target(kRoleButton, "sprite.editCopy.cancel", localised("Cancel"), cancelRight - cancelWidth, cancelTop,
             cancelRight, cancelTop + control, kActionPress, kTagCopyCancel);
    }
    // cancelTop is the lower button's top in both arrangements, so the height covers a second row
    // as well. Taking top off makes the result the same for either run.
    return cancelTop + control + kPadding - top;
  };
  const float cardHeight = place(0, false);
  // Centres the card: in a view 600 high a card of 420 starts at 90. In one 400 high the sum gives
  // -10, and the minimum of 16 is used.
  const float top = std::max(kCardTopMin, std::floor((height - cardHeight) / 2));
  c.card[0] = x0;
  c.card[1] = top;
  c.card[2] = x1;
  c.card[3] = top + cardHeight;
  place(top, true);
  scratch.destroy();
}

// Paints the sheet into its retained layer, taking positions from the targets and copySheet as
// layoutCopy left them. It therefore has to run after the layout, and it leaves the recorded
// commands alone while the key is unchanged.
void SpriteView::drawCopy() {
  const CopySheet& c = copySheet;
  // The key has to change with whatever the painting reads, or the old picture stays up. fieldKind
  // is part of it because the name is painted differently while it is being edited.
  uint64_t key = interactionKey(kLayerCopySheet);
  mix(&key, laidOutKey);
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, fieldKind);
  hashText(&key, c.name.c_str());
  mix(&key, c.copyFrame);
  mix(&key, c.rewrite);
  hashText(&key, c.error.c_str());
  bool fresh = false;
  CommandBuffer& cb = retained(kLayerCopySheet, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = painterFor(cb);
  const kit::Type note = kit::type(kit::TypeRole::Caption, density());
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const kit::Type code = kit::type(kit::TypeRole::MonoSmall, density());
  const float left = c.card[0] + kPadding;
  const float right = c.card[2] - kPadding;
  const TVUTextMetrics noteBox = p.measure(note, "Ag");
  const float noteLine = noteBox.ascent + noteBox.descent;
  sheetCard(p, dark, width, height, c.card);
  p.words(left, c.titleBaseline, kit::type(kit::TypeRole::Title, density()), 0, localised("Edit a Copy"), theme->text);
  p.words(left, c.introBaseline, note, 0, localised("One change, one Undo."), theme->textSecondary);

  // The two segments are separate targets but are painted as one control after the loop, so their
  // states are gathered here; -1 means neither segment.
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
  float segmentX = 0;
  float segmentY = 0;
  // Starts at the card's bottom and is lowered to the top of the higher button, so the separator
  // lands above both even when Cancel has its own row.
  float applyTop = c.card[3];
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerCopySheet) continue;
    const kit::State st = stateOf(t);
    switch (t.data[0]) {
      case kTagCopyName: {
        // While the name is being edited the box is drawn empty and selected, so the stored name
        // doesn't show beneath the text being typed.
        const bool editing = fieldKind == kFieldCopyName;
        kit::State fieldState = st;
        fieldState.selected = editing ? 1 : 0;
        kit::textField(p, t.x0, t.y0, t.x1, editing ? "" : c.name.c_str(), "", nullptr, fieldState);
        p.words(left, p.baseline(label, t.y0, t.y1), label, 0, localised("Name"), theme->textSecondary);
        break;
      }
      case kTagCopyFrame:
      case kTagCopyWhole: {
        const int k = t.data[0] == kTagCopyFrame ? 0 : 1;
        // The control is painted from its left edge, so only the first segment's corner matters.
        if (k == 0) {
          segmentX = t.x0;
          segmentY = t.y0;
        }
        if (st.hovered) hovered = k;
        if (st.pressed) pressed = k;
        if (st.focused) focused = k;
        break;
      }
      case kTagCopyRewrite: {
        float sw = 0;
        float sh = 0;
        form::switchSize(density(), &sw, &sh);
        form::drawSwitch(p, t.x0, (t.y0 + t.y1 - sh) / 2, c.rewrite, st);
        // Taken from the target's label, because the sentence is built in layoutCopy and kept
        // nowhere else.
        const char* text = targets.text(t.label);
        p.wordsTo(t.x0 + sw + kSwitchGap, p.baseline(note, t.y0, t.y1), note, text, right, theme->text);
        break;
      }
      case kTagCopyApply:
        applyTop = std::min(applyTop, t.y0);
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, localised("Edit a Copy"), kit::Icon::None, st,
                    false);
        break;
      case kTagCopyCancel:
        applyTop = std::min(applyTop, t.y0);
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, localised("Cancel"), kit::Icon::None, st,
                    false);
        break;
      default:
        break;
    }
  }
  if (c.frameOffered) {
    const char* segmentLabels[] = {localised("Selected Frame"), localised("Whole Sheet")};
    p.words(left, c.copyLabelY + noteBox.ascent + 4, label, 0, localised("Copy"), theme->textSecondary);
    kit::segmented(p, segmentX, segmentY, segmentLabels, 2, c.copyFrame ? 0 : 1, hovered, pressed, false, focused,
                   c.segmentedWidth);
  }
  // Static texts: wrapped notes, the place as a diff, the error in danger.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kLayerCopySheet || t.role != kRoleText) continue;
    const uint32_t id = t.id;
    const char* text = targets.text(t.label);
    // The intro is also a static text, but it was painted with the title above; without this it
    // would be drawn twice.
    if (id == targetId("sprite.editCopy.intro")) continue;
    if (id == targetId("sprite.editCopy.place") && !c.places.empty()) {
      const credits::Place& place = c.places[0];
      const std::string where =
          filled("{file}, line {line}", {textArg("file", place.file.c_str()), numberArg("line", place.line)});
      p.words(left, t.y0 + noteBox.ascent, note, 0, where.c_str(), theme->textTertiary);
      const TVUTextMetrics codeBox = p.measure(code, "Ag");
      const float line = codeBox.ascent + codeBox.descent;
      const float top = t.y0 + noteLine + 4;
      cb.rect(left, top, right, top + 3 * line, 4, theme->fieldGround);
      // Drops leading blanks so both lines start right after their sign: "    draw(a)" is shown as
      // "+ draw(a)". A line of blanks alone shows just the sign. The text is taken by value, so
      // the stored place keeps its indentation.
      const auto diff = [&](const char* sign, std::string text2, float baseline, uint32_t colour) {
        const size_t start = text2.find_first_not_of(" \t");
        text2 = std::string(sign) + (start == std::string::npos ? std::string() : text2.substr(start));
        p.wordsTo(left + 6, baseline, code, text2.c_str(), right - 6, colour);
      };
      diff("\u2212 ", place.before, top + line * 0.5f + codeBox.ascent, theme->danger);
      diff("+ ", place.after, top + line * 1.5f + codeBox.ascent, theme->success);
      continue;
    }
    const bool error = id == targetId("sprite.editCopy.error");
    // Offsets and lengths into text, one pair for each line; the arrays hold kWrapLines entries,
    // which is also the cap given to wrap.
    uint32_t starts[kWrapLines];
    uint32_t lengths[kWrapLines];
    const uint32_t lines = kit::wrap(p, note, text, right - left, starts, lengths, kWrapLines);
    for (uint32_t k = 0; k < lines; ++k) {
      p.wordsTo(left, t.y0 + noteBox.ascent + static_cast<float>(k) * (noteLine + 4), note, text + starts[k],
                lengths[k], right, error ? theme->danger : theme->textSecondary);
    }
  }
  // A line one unit high that ends 6 above the upper button.
  cb.rect(left, applyTop - 7, right, applyTop - 6, 0, theme->separator);
}

// Carries out a press on the sheet or on the banner's button. It returns false for tags it doesn't
// know and true for the rest, whether or not the action achieved anything.
bool SpriteView::copyActivate(const Target& target) {
  CopySheet& c = copySheet;
  switch (target.data[0]) {
    case kTagEditCopy: openCopy(-1, -1); return true;
    case kTagCopyName: {
      // The edit is placed over the box the layout gave the name field.
      const float rect[4] = {target.x0, target.y0, target.x1, target.y1};
      askField(kFieldCopyName, 0, rect, c.name, localised("Name"));
      return true;
    }
    case kTagCopyFrame:
    case kTagCopyWhole:
      // The other choice makes a different copy, so an earlier error no longer applies and the
      // plan is made anew.
      c.copyFrame = target.data[0] == kTagCopyFrame ? 1 : 0;
      c.error.clear();
      planCopy();
      return true;
    case kTagCopyRewrite:
      // Only the rows shown depend on this, so a new layout is enough and the plan stands.
      c.rewrite = !c.rewrite;
      markLayout();
      return true;
    case kTagCopyCancel: closeCopy(); return true;
    case kTagCopyApply: applyCopy(); return true;
    default: return false;
  }
}

// Gives the shared modal handling the tag that cancels and the two ways out, which are the same
// applyCopy and closeCopy that the buttons call.
bool SpriteView::copyEvent(const TVUEvent& e) {
  return modalSheetEvent(
      e, {kTagCopyCancel}, [](SpriteView& v) { v.applyCopy(); }, [](SpriteView& v) { v.closeCopy(); });
}

}  // namespace tvu::pixel
