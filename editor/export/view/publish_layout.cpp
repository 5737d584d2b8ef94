// The publish sheet's layout: the sheet's width and place by mode (the form
// widens into two columns where one would not fit), the row builders every
// layout shares, and the signed-out and younger layouts: title, lead, sign-in,
// the "or" row, the 7-day link, the two exports, the footer and the close
// button. Every mode is laid out from the sheet's top and then moved down to
// centre the sheet, unless the view is compact (a sheet window of its own).
#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/export/view/publish_view.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu {
namespace {

using sheet_drawing::localised;
using sheet_drawing::kLayer;
using sheet_drawing::kLeastTop;
using sheet_drawing::kLineLeading;

using kit::ButtonKind;
using kit::TypeRole;

// Both sides together: in a view 400 wide the sheet is at most 368 wide and, once centred, has 16
// on each side.
constexpr float kSheetMargin = 32;
constexpr float kNarrowWidest = 460;  // signed out and younger
constexpr float kFormWidest = 520;
constexpr float kPageCardWidest = 480;  // page card, confirmation, taken down
constexpr float kWideFormWidest = 820;
constexpr float kWideFormLeast = 760;  // the view width from which the form may take two columns
constexpr float kTouchWideLeast = 1000;
constexpr float kPad = 24;
constexpr uint32_t kMostPageLines = 24;
constexpr uint32_t kButtonLines = 3;
constexpr float kOrSides = 24;  // the "or" row draws its side lines when this much is left over
constexpr float kOrLineGap = 8;
constexpr uint32_t kDateWordsBytes = 256;

std::string withDate(const char* english, const std::string& date) {
  const L10nArg arg{"date", 0, date.c_str(), 0};
  char out[kDateWordsBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

}  // namespace

float PublishView::lineHeight(const kit::Painter& p, TypeRole role) const {
  const TVUTextMetrics box = p.measure(kit::type(role, density()), "Ag");
  return std::ceil(box.ascent + box.descent + kLineLeading);
}

// Wraps the words, adds one item per line and returns the height they take, which callers add to
// their own y. An item's y is the baseline: with top 100, ascent 13 and a step of 18, two lines
// sit at 113 and 131 and the result is 36. No target is added, so words that need one go through
// textRow() or an addTarget() by the caller.
float PublishView::text(const kit::Painter& p, TypeRole role, uint8_t ink, const std::string& words, float left,
                        float right, float top, bool centred) {
  const kit::Type type = kit::type(role, density());
  const float ascent = p.measure(type, "Ag").ascent;
  const float step = lineHeight(p, role);
  const std::vector<std::string> lines = kit::wrapLines(p, type, words.c_str(), right - left, kMostPageLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    Item item;
    item.role = static_cast<uint8_t>(role);
    item.ink = ink;
    item.x = left;
    if (centred) item.x = std::floor((left + right - p.measure(type, lines[i].c_str()).width) / 2);
    item.y = top + static_cast<float>(i) * step + ascent;
    item.text = lines[i];
    items.push_back(std::move(item));
  }
  return step * static_cast<float>(lines.size());
}

// Pairs the drawn lines with one target that covers them all and carries the unwrapped words, so a
// wrapped text stays one row. Its action is 0, so it offers no press.
float PublishView::textRow(const kit::Painter& p, const char* id, uint32_t role, TypeRole type, uint8_t ink,
                           const std::string& words, float left, float right, float top) {
  const float h = text(p, type, ink, words, left, right, top);
  addTarget(role, id, words, left, top, right, top + h, 0);
  return h;
}

// Adds a child of the sheet's target, so layoutAt() has to set sheetTarget before any row is
// built. An action of 0 leaves the target without a press. The tag in data[1] tells apart targets
// that share an action, as the two kWho choices do. The returned index is what items store to find
// their target again when drawn.
int32_t PublishView::addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1,
                               float y1, uint32_t action, uint32_t tag, uint32_t flags) {
  const uint32_t actions = action != 0 ? static_cast<uint32_t>(kActionPress) : 0u;
  const int32_t index = targets.add(sheetTarget, role, id, label.c_str(), x0, y0, x1, y1, actions);
  Target& t = targets.targets[index];
  t.data[0] = action;
  t.data[1] = tag;
  t.flags |= flags;
  t.scrolls = 0;
  t.layer = kLayer;
  return index;
}

float PublishView::labelWidth(const kit::Painter& p, ButtonKind kind, const std::string& label) const {
  return std::ceil(kit::buttonWidth(p, kind, label.c_str(), kit::Icon::None, false));
}

// A height of 0 takes the kit's standard one, and the height used is returned so the caller can
// move on. Buttons that share a row get the same top, and the caller adds the height once.
float PublishView::button(const kit::Painter&, const char* id, const std::string& label, uint32_t action,
                          ButtonKind kind, float x0, float x1, float top, float height, uint32_t flags) {
  const float h = height > 0 ? height : kit::sizes(density()).buttonHeight;
  Item item;
  item.kind = kItemButton;
  item.role = static_cast<uint8_t>(kind);
  item.text = label;
  item.target = addTarget(kRoleButton, id, label, x0, top, x1, top + h, action, 0, flags);
  items.push_back(std::move(item));
  return h;
}

// The label names the box while the address is set as the target's value. Unlike a button, the box
// keeps its rectangle in the item as well, since drawing reads it there.
float PublishView::addressBox(const kit::Painter&, const char* id, uint32_t targetRole, const std::string& label,
                              const std::string& address, float left, float right, float top) {
  const float h = kit::sizes(density()).fieldHeight;
  Item box;
  box.kind = kItemBox;
  box.x = left;
  box.y = top;
  box.x1 = right;
  box.y1 = top + h;
  box.text = address;
  box.target = addTarget(targetRole, id, label, left, top, right, top + h, 0);
  targets.setValue(box.target, address.c_str());
  items.push_back(std::move(box));
  return h;
}

void PublishView::divider(float left, float right, float y) {
  Item line;
  line.kind = kItemLine;
  line.x = left;
  line.y = y;
  line.x1 = right;
  line.y1 = y;
  items.push_back(std::move(line));
}

// Returns 0 and adds nothing when errorWords() has no words for the code, which lets a caller test
// the height before adding a gap. The two limit codes get the warning ink and an id of their own.
float PublishView::errorRow(const kit::Painter& p, const std::string& code, float left, float right, float top) {
  const std::string words = errorWords(code);
  if (words.empty()) return 0;
  const bool limit = code == "publication_limit" || code == "publication_storage_limit";
  return textRow(p, limit ? "publish.limit" : "publish.error", kRoleText, TypeRole::Body,
                 limit ? kInkWarning : kInkError, words, left, right, top);
}

// Returns the y at which the next row starts, top padding and gap included, so each layout begins
// its running y with this.
float PublishView::layoutTitle(const kit::Painter& p, float L, float R, float gapBelow) {
  return kPad + textRow(p, "publish.title", kRoleHeading, TypeRole::Title, kInkText, title, L, R, kPad) + gapBelow;
}

float PublishView::layoutSignedOut(const kit::Painter& p, float L, float R) {
  float y = layoutTitle(p, L, R, 8);
  if (younger) {
    y += textRow(p, "publish.younger", kRoleText, TypeRole::Body, kInkText, note, L, R, y) + 20;
  } else {
    y += textRow(p, "publish.page", kRoleText, TypeRole::Body, kInkSecondary, lead(), L, R, y) + 20;
  }

  // Every full-width button takes the height of the tallest of them, wrapped at the content width.
  const std::string signIn = localised("Sign In to Publish\u2026");
  const std::string share = localised("Share a 7-Day Link");
  const std::string exportWeb = localised("Export a Web Build\u2026");
  const std::string exportProject = localised("Export the Project File\u2026");
  float tall = 0;
  for (const std::string* label : {&signIn, &share, &exportWeb, &exportProject}) {
    tall = std::max(tall, kit::buttonHeight(p, ButtonKind::Secondary, label->c_str(), R - L, kButtonLines, false));
  }
  tall = std::ceil(tall);

  if (!younger) {
    y += button(p, "publish.signIn", signIn, kSignIn, ButtonKind::Primary, L, R, y,
                tall) +
         12;
    const std::string orWords = localised("or, without an account");
    const kit::Type small = kit::type(TypeRole::Caption, density());
    const float wordsWidth = std::ceil(p.measure(small, orWords.c_str()).width);
    const float h = text(p, TypeRole::Caption, kInkSecondary, orWords, L, R, y, true);
    addTarget(kRoleText, "publish.or", orWords, L, y, R, y + h, 0);
    // With L 0, R 400 and words 120 wide, 400 exceeds 144, so the lines run from 0 to 132 and from
    // 268 to 400. At the limit itself each line would be just 4 long.
    if (R - L > wordsWidth + kOrSides) {
      const float middle = std::floor(y + h / 2);
      const float start = std::floor((L + R - wordsWidth) / 2);
      divider(L, start - kOrLineGap, middle);
      divider(start + wordsWidth + kOrLineGap, R, middle);
    }
    y += h + 12;

    std::string linkLabel = share;
    uint32_t linkFlags = 0;
    // A live link puts its address, two buttons and its end date in this button's place. The other
    // states keep the one button and change its label or flags, or put a line of words above it.
    bool linkButton = true;
    if (linkState == kLinkLive) {
      y += addressBox(p, "publish.linkAddress", kRoleTextField, localised("Link"), shownAddress(link.url), L, R, y) +
           8;
      // Rounded down, so an odd width goes into the gap: with 401 across, each button is 196 wide
      // and 9 lies between them.
      const float half = std::floor((R - L - 8) / 2);
      button(p, "publish.linkCopy", localised(copied ? "Copied" : "Copy Link"), kLinkCopy, ButtonKind::Secondary, L,
             L + half, y, 0);
      y += button(p, "publish.linkOpen", localised("Open"), kLinkOpen, ButtonKind::Secondary, R - half, R, y, 0) + 8;
      y += textRow(p, "publish.linkSaid", kRoleText, TypeRole::Caption, kInkSecondary,
                   withDate("Anyone with the link can play until {date}. Then it's gone.", dayOf(link.expiresAt)), L,
                   R, y) +
           12;
      linkButton = false;
    } else if (linkState == kLinkEnded) {
      y += textRow(p, "publish.linkSaid", kRoleText, TypeRole::Caption, kInkSecondary,
                   withDate("The last link ended on {date}.", dayOf(link.expiresAt)), L, R, y) +
           8;
      linkLabel = localised("Share a New 7-Day Link");
    } else if (linkState == kLinkFailed) {
      y += textRow(p, "publish.linkSaid", kRoleText, TypeRole::Caption, kInkError,
                   errorWords(publish::linkError()), L, R, y) +
           8;
    } else if (linkState == kLinkMaking) {
      linkLabel = localised("Making the Link\u2026");
      linkFlags = kTargetDisabled | kTargetWorking;
    }
    if (linkButton) {
      y += button(p, "publish.link", linkLabel, kLink, ButtonKind::Secondary, L, R, y, tall, linkFlags) + 8;
    }
  }

  y += button(p, "publish.exportWeb", exportWeb, kExportWeb, ButtonKind::Secondary, L, R,
              y, tall) +
       8;
  y += button(p, "publish.exportProject", exportProject, kExportProject,
              ButtonKind::Secondary, L, R, y, tall) +
       20;
  y += textRow(p, "publish.footer", kRoleText, TypeRole::Caption, kInkSecondary, footer(), L, R, y) + 20;

  const std::string close = localised(younger || linkState == kLinkLive ? "Done" : "Cancel");
  y += button(p, "publish.done", close, kDone, ButtonKind::Plain, R - labelWidth(p, ButtonKind::Plain, close), R, y,
              0);
  return y + kPad;
}

// Builds the whole sheet with its top at 0 and returns its bottom. It clears items and targets
// first because layout() may call it twice, and rows of the one-column try must not stay behind
// among the two-column ones.
float PublishView::layoutAt(const kit::Painter& p, float sheetWidth, bool wide) {
  items.clear();
  targets.clear();
  const float x0 = std::floor((width - sheetWidth) / 2);
  const float x1 = x0 + sheetWidth;
  // Added before any row, since the rows become its children; its bottom stays 0 until they have
  // been laid out and the height is known.
  sheetTarget = targets.add(-1, kRoleDialog, "publish.sheet", title.c_str(), x0, 0, x1, 0, 0);
  Target& sheetRow = targets.targets[sheetTarget];
  sheetRow.scrolls = 0;
  sheetRow.layer = kLayer;
  // Depends on the order of the mode values, as does the choice of width in layout(): the
  // signed-out and younger modes have to come before the form.
  if (mode >= kModeForm && working()) sheetRow.flags |= kTargetWorking;
  const float L = x0 + kPad;
  const float R = x1 - kPad;
  float bottom = 0;
  switch (mode) {
    case kModeForm: bottom = layoutForm(p, L, R, wide); break;
    case kModePage: bottom = layoutPageCard(p, L, R); break;
    case kModeConfirm: bottom = layoutConfirm(p, L, R); break;
    case kModeTakenDown: bottom = layoutTakenDown(p, L, R); break;
    default: bottom = layoutSignedOut(p, L, R); break;
  }
  targets.targets[sheetTarget].y1 = bottom;
  sheet[0] = x0;
  sheet[1] = 0;
  sheet[2] = x1;
  sheet[3] = bottom;
  return bottom;
}

void PublishView::layout() {
  refresh();
  ++layoutCount;
  // Needed to make a painter that can measure; nothing in it reaches the screen. It is destroyed
  // at the end of the function, so an early return added in between would have to destroy it too.
  CommandBuffer scratch;
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const bool compact = sheetWindow != 0;
  const float widest = mode <= kModeYounger ? kNarrowWidest : mode == kModeForm ? kFormWidest : kPageCardWidest;
  float bottom = layoutAt(p, compact ? width : std::min(width - kSheetMargin, widest), false);
  twoColumns = false;
  // The one-column height decides: in a view 900 by 600 a form 700 tall passes 568, so it is laid
  // out again, 820 wide. A touch view from 1000 wide takes two columns at any height.
  if (mode == kModeForm && !compact && width >= kWideFormLeast &&
      ((touch && width >= kTouchWideLeast) || bottom > height - kSheetMargin)) {
    twoColumns = true;
    bottom = layoutAt(p, std::min(width - kSheetMargin, kWideFormWidest), true);
  }
  // A view 800 tall with a sheet of 500 gives an offset of 150. For a sheet taller than the view
  // the half would be negative, so the offset is held at kLeastTop or more.
  const float offset = compact ? 0 : std::max(std::floor((height - bottom) / 2), kLeastTop);
  for (uint32_t i = 0; i < targets.count; ++i) {
    targets.targets[i].y0 += offset;
    targets.targets[i].y1 += offset;
  }
  // Items and targets must move by the same offset, or presses would land beside what is drawn.
  // Both y values move for every kind of item, whether that kind uses them or not.
  for (Item& item : items) {
    item.y += offset;
    item.y1 += offset;
  }
  sheet[1] += offset;
  sheet[3] += offset;
  contentHeight = 0;
  scratch.destroy();
}

}  // namespace tvu
