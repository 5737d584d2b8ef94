// The export sheet's two layouts: the card of the export or share sheet (title,
// mode segments, description, the action or its status, the ready row, the link
// and its buttons, the footer, Done) and the download sheet (title, one row per
// download, footer, the buttons and "Share instead?"). Both are laid out from
// the card's top and then moved down to centre the card, unless a sheet window
// shows it, where it fills the width from the top.
#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/export/service_sentences.h"
#include "editor/export/view/export_view.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu {
namespace {

using sheet_drawing::localised;
using sheet_drawing::kLayer;
using sheet_drawing::kCardMargin;
using sheet_drawing::kCardNarrowest;
using sheet_drawing::kCardPad;
using sheet_drawing::kLeastTop;
using sheet_drawing::kLineLeading;
using sheet_drawing::kMostLines;

using kit::ButtonKind;
using kit::TypeRole;

// Outside a sheet window the export card grows no wider than this.
constexpr float kExportCardWidest = 460;
constexpr float kBlockGap = 20;
constexpr float kReadyRowLeast = 56;
constexpr float kRowPad = 12;
constexpr float kButtonGap = 8;
constexpr float kLinkPad = 10;
constexpr float kStatusIcon = 16;
constexpr float kIconGap = 6;

// One export target as both layouts name it: layoutSheet reads segment and label, layoutDownload
// reads the row fields. The label, rowTitle and rowText are English and go through localised at
// each layout, so the table holds no translated text. Entries are indexed by ExportView::Kind, so
// their order must follow that enum.
struct Mode {
  const char* segment;  // the segment's target
  const char* label;
  const char* row;  // the download row's target
  const char* rowTitle;
  const char* rowText;  // null: a sentence naming a service
};

// By mode number: web, Windows, share, project.
// tavlo-texts: texts at 2, 4, 5
constexpr Mode kModes[] = {
    {"export.mode.web", "Export Web", "export.row.web", "Web Build (.zip)", nullptr},
    {"export.mode.windows", "Export Windows", "export.row.windows", "Windows Build (.zip)",
     "The game for a PC: unzip it and double-click to play."},
    {"export.mode.share", "Instant Share", "export.row.share", "Instant Share", nullptr},
    {"export.mode.project", "Project", "export.row.project", "Project (.tavlo)",
     "The whole project. Opens in Tavlo on iPad and Mac. Your backup."},
};

// The sentence under the segments. The web text is also the fallback, so kProject would get it
// too; layoutSheet is the one caller, and its list of modes leaves the project out.
const char* description(uint32_t kind) {
  switch (kind) {
    case ExportView::kWindows:
      return localised(
          "The game for Windows 10 or later, in a ZIP: unzip it and play, nothing to install. Share it anywhere.");
    case ExportView::kShare: return services::shareDescription().text();
    default:
      return localised(
          "The game as a web page, in a ZIP: put its files on any website and it plays in the browser.");
  }
}

// The step from one baseline to the next. It is measured on "Ag" and not on the words themselves,
// so lines of one type are equally far apart whatever letters they hold. A caller that places a
// baseline passes ascent; null skips it.
float lineHeight(const kit::Painter& p, kit::Type type, float* ascent) {
  const TVUTextMetrics box = p.measure(type, "Ag");
  if (ascent != nullptr) *ascent = box.ascent;
  return std::ceil(box.ascent + box.descent + kLineLeading);
}

}  // namespace

// Wraps the words to the width between left and right, adds one text item per line and returns the
// height used, which callers add to their running y. It adds no target: a caller that wants the
// words reachable calls addTarget with the returned height.
float ExportView::text(const kit::Painter& p, TypeRole role, uint8_t ink, const std::string& words, float left,
                       float right, float top, bool centred) {
  const kit::Type type = kit::type(role, density());
  float ascent = 0;
  const float step = lineHeight(p, type, &ascent);
  const std::vector<std::string> lines = kit::wrapLines(p, type, words.c_str(), right - left, kMostLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    Item item;
    item.kind = kItemText;
    item.role = static_cast<uint8_t>(role);
    item.ink = ink;
    item.x = left;
    if (centred) item.x = std::floor((left + right - p.measure(type, lines[i].c_str()).width) / 2);
    // Items hold a baseline while top is the upper edge of the block, so the ascent is added once
    // to every line. With a step of 20 and an ascent of 14, three lines from top 100 get baselines
    // 114, 134 and 154, and the height returned is 60.
    item.y = top + static_cast<float>(i) * step + ascent;
    item.text = lines[i];
    items.push_back(std::move(item));
  }
  return step * static_cast<float>(lines.size());
}

// Adds a child of the sheet's dialog target, so layout must have set sheetTarget first. A type of
// 0 gives a target without the press action, as the headings and texts use. Otherwise type and
// value become the two data words that activate reads back, which makes them the link between a
// laid out button and its effect.
int32_t ExportView::addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1,
                              float y1, uint32_t type, uint32_t value, uint32_t flags) {
  const int32_t index =
      targets.add(sheetTarget, role, id, label.c_str(), x0, y0, x1, y1, type != 0 ? static_cast<uint32_t>(kActionPress) : 0u);
  Target& t = targets.targets[index];
  t.data[0] = type;
  t.data[1] = value;
  // Merged and not assigned, so flags that add has set are kept.
  t.flags |= flags;
  t.scrolls = 0;
  t.layer = kLayer;
  return index;
}

// Buttons laid from the right edge leftwards, or across the whole width in equal parts.
float ExportView::buttonRow(const kit::Painter& p, float left, float right, float top, const char* const* ids,
                            const std::string* labels, const uint32_t* types, const ButtonKind* kinds, uint32_t count,
                            bool equalWidths, uint32_t flags) {
  // Needs a count of at least 1, for the share divides by it. In equal parts, three buttons
  // between 0 and 400 share 400 - 16 = 384, so each is 128 wide and they start at 0, 136 and 272.
  // One button in this mode simply fills the given width, which callers use to place a button
  // exactly.
  const float h = kit::sizes(density()).buttonHeight;
  const float share = (right - left - kButtonGap * static_cast<float>(count - 1)) / static_cast<float>(count);
  float edge = right;
  for (uint32_t i = 0; i < count; ++i) {
    float x0 = 0;
    float x1 = 0;
    if (equalWidths) {
      x0 = std::floor(left + static_cast<float>(i) * (share + kButtonGap));
      x1 = std::floor(x0 + share);
    } else {
      // The last button stands at the right edge, the ones before it to its left.
      const uint32_t at = count - 1 - i;
      // Here the row is filled backwards at natural widths, and left plays no part. With right at
      // 400 and widths of 80 and 100, the last button takes 300 to 400, the edge moves to 292, and
      // the first takes 212 to 292.
      const float w = std::ceil(kit::buttonWidth(p, kinds[at], labels[at].c_str(), kit::Icon::None, false));
      x1 = edge;
      x0 = edge - w;
      edge = x0 - kButtonGap;
    }
    // Arrays are given in reading order in both modes, but right aligned buttons add their items
    // and targets last one first. Code that looks for a button afterwards must check its type and
    // not count on its place.
    const uint32_t at = equalWidths ? i : count - 1 - i;
    Item item;
    item.kind = kItemButton;
    item.role = static_cast<uint8_t>(kinds[at]);
    item.text = labels[at];
    item.target = addTarget(kRoleButton, ids[at], labels[at], x0, top, x1, top + h, types[at], 0, flags);
    items.push_back(std::move(item));
  }
  return h;
}

// Lays out the export or share card between L and R and returns its full height with both
// paddings. Here y counts from the card's own top, as layout moves everything down once the height
// is known. Each block adds its height and a gap, so a block that is left out leaves no hole.
float ExportView::layoutSheet(const kit::Painter& p, float L, float R) {
  float y = kCardPad;
  const std::string heading = title();
  float h = text(p, TypeRole::Title, kInkText, heading, L, R, y);
  addTarget(kRoleHeading, "export.title", heading, L, y, R, y + h, 0);
  y += h + kBlockGap;

  // The modes as one segmented control.
  const std::vector<uint32_t> modes = modeList();
  std::vector<const char*> labels;
  for (uint32_t mode : modes) labels.push_back(localised(kModes[mode].label));
  // Four floats per segment: left, top, right, bottom. The list from modeList must not grow past
  // kMaxSegments, or the layout would write outside this array.
  float rects[kit::kMaxSegments * 4] = {};
  const float controlWidth =
      kit::segmentedLayout(p, L, y, labels.data(), static_cast<uint32_t>(labels.size()), rects, R - L);
  // The control is laid from L and then centred by this shift: with 400 available and a control of
  // 301, it is 49. A control wider than the space would give a negative shift, so each use holds
  // it at 0 and the control stays at L.
  const float shift = std::floor((R - L - controlWidth) / 2);
  Item segments;
  segments.kind = kItemSegments;
  segments.x = L + std::max(shift, 0.0f);
  segments.y = y;
  // For segments x1 carries the width that was offered to segmentedLayout, not a right edge.
  // Drawing needs the same width to arrive at the same segments.
  segments.x1 = R - L;
  segments.count = static_cast<uint32_t>(modes.size());
  // A mode that is not offered gives kNotListed, which turns into -1 here, the same value an item
  // has when nothing is chosen.
  segments.chosen = static_cast<int32_t>(position(kind));
  float segmentBottom = y + kit::sizes(density()).segmentedHeight;
  for (uint32_t i = 0; i < modes.size(); ++i) {
    const float* r = rects + i * 4;
    const float dx = std::max(shift, 0.0f);
    // The rects were computed before centring, so the targets take the shift too; without it
    // presses would land beside the drawn segments.
    const int32_t at = addTarget(kRoleRadio, kModes[modes[i]].segment, labels[i], r[0] + dx, r[1], r[2] + dx, r[3],
                                 kTypeMode, modes[i], modes[i] == kind ? kTargetSelected : 0u);
    // Only the first index is kept. The loop adds no other targets, so segment i has the target at
    // this index plus i.
    if (i == 0) segments.target = at;
    // The description starts below the lowest segment, even if one reaches further down than the
    // standard control height.
    segmentBottom = std::max(segmentBottom, r[3]);
  }
  items.push_back(std::move(segments));
  y = segmentBottom + kBlockGap;

  const std::string describe = description(kind);
  h = text(p, TypeRole::Body, kInkSecondary, describe, L, R, y);
  addTarget(kRoleText, "export.description", describe, L, y, R, y + h, 0);
  y += h + kBlockGap;

  // The work can be started only when idle or after a failure. In the four other states a status
  // line takes the button's place, so a second start cannot be pressed from the card.
  if (state == kIdle || state == kFailed) {
    const char* id = kind == kShare ? "export.share" : "export.build";
    const std::string label = actionLabel();
    const uint32_t type = kTypeAction;
    const ButtonKind primary = ButtonKind::Primary;
    y += buttonRow(p, L, R, y, &id, &label, &type, &primary, 1, true, 0) + kBlockGap;
  } else {
    const char* words = state == kBuilding ? "Building\u2026" : state == kUploading ? "Uploading\u2026" : "Ready";
    const std::string status = localised(words);
    const bool done = state == kReady || state == kShared;
    const kit::Type body = kit::type(TypeRole::Headline, density());
    float ascent = 0;
    const float line = lineHeight(p, body, &ascent);
    const float wordsWidth = p.measure(body, status.c_str()).width;
    // The line is centred by hand, for icon and words must be centred as one. With words 60 wide
    // and an icon, the whole is 60 + 16 + 6 = 82; between 0 and 400 it starts at 159 and the words
    // at 181.
    const float whole = wordsWidth + (done ? kStatusIcon + kIconGap : 0);
    float x = std::floor((L + R - whole) / 2);
    if (done) {
      Item icon;
      icon.kind = kItemIcon;
      icon.role = static_cast<uint8_t>(kit::Icon::Success);
      // An icon item is placed by its centre, with its size in x1, unlike a box, which stores its
      // corners.
      icon.x = x + kStatusIcon / 2;
      icon.y = y + line / 2;
      icon.x1 = kStatusIcon;
      items.push_back(icon);
      x += kStatusIcon + kIconGap;
    }
    Item item;
    item.role = static_cast<uint8_t>(TypeRole::Headline);
    item.x = x;
    item.y = y + ascent;
    item.text = status;
    items.push_back(std::move(item));
    addTarget(kRoleText, "export.status", status, L, y, R, y + line, 0);
    y += line + kBlockGap;
  }

  if (state == kReady) {
    // The written file with "Show in Folder" at the row's right.
    const std::string reveal = localised("Show in Folder");
    const float revealWidth = std::ceil(kit::buttonWidth(p, ButtonKind::Secondary, reveal.c_str(), kit::Icon::None,
                                                         false));
    const float textRight = R - kRowPad - revealWidth - kButtonGap;
    // The box goes in before its texts so that it comes earlier in the item order, yet its bottom
    // is known only after they are wrapped. It is remembered by index and not by reference,
    // because adding items can move the vector's storage.
    const size_t box = items.size();
    items.emplace_back();
    items.back().kind = kItemBox;
    float ty = y + kRowPad;
    ty += text(p, TypeRole::Headline, kInkText, message, L + kRowPad, textRight, ty);
    ty += text(p, TypeRole::Caption, kInkSecondary, localised("Saved: share it, or upload it."), L + kRowPad,
               textRight, ty);
    // Long file names make the row grow; short ones still get 56.
    const float bottom = std::max(ty + kRowPad, y + kReadyRowLeast);
    items[box].x = L;
    items[box].y = y;
    items[box].x1 = R;
    items[box].y1 = bottom;
    addTarget(kRoleText, "export.file", message, L, y, R, bottom, 0);
    const float hb = kit::sizes(density()).buttonHeight;
    // Centres the button on the row: with y at 100, bottom at 156 and a button 32 high, it starts
    // at 112.
    const float top = std::floor((y + bottom - hb) / 2);
    const char* id = "export.reveal";
    const uint32_t type = kTypeReveal;
    const ButtonKind secondary = ButtonKind::Secondary;
    // The span is exactly the measured width, so the equal parts mode gives the button its natural
    // size at the row's right end, clear of textRight.
    buttonRow(p, R - kRowPad - revealWidth, R - kRowPad, top, &id, &reveal, &type, &secondary, 1, true, 0);
    y = bottom + kBlockGap;
  }

  if (state == kShared) {
    const size_t box = items.size();
    items.emplace_back();
    items.back().kind = kItemBox;
    // The link is wrapped like other text, so the box takes its height from the lines. The index
    // into items is needed here for the same reason as in the ready row.
    const float h2 = text(p, TypeRole::Mono, kInkText, message, L + kLinkPad, R - kLinkPad, y + kLinkPad);
    items[box].x = L;
    items[box].y = y;
    items[box].x1 = R;
    items[box].y1 = y + h2 + 2 * kLinkPad;
    addTarget(kRoleText, "export.link", message, L, y, R, items[box].y1, 0);
    y = items[box].y1 + kButtonGap;
    const char* ids[] = {"export.copyLink", "export.openLink", "export.shareLink"};
    const std::string labels3[] = {localised(copied ? "Copied" : "Copy Link"), localised("Open"),
                                   localised("Share Link\u2026")};
    const uint32_t types[] = {kTypeCopyLink, kTypeOpenLink, kTypeShareLink};
    const ButtonKind kinds[] = {ButtonKind::Secondary, ButtonKind::Secondary, ButtonKind::Secondary};
    y += buttonRow(p, L, R, y, ids, labels3, types, kinds, 3, true, 0) + kBlockGap;
  }

  // The warning may arrive before the work ends; it stays hidden until there is a result it can
  // apply to.
  if ((state == kReady || state == kShared) && !warning.empty()) {
    h = text(p, TypeRole::Caption, kInkError, warning, L, R, y);
    addTarget(kRoleText, "export.warning", warning, L, y, R, y + h, 0);
    y += h + kBlockGap;
  }

  const std::string foot = footer();
  if (!foot.empty()) {
    // In the failed state footer returns the host's error words, hence the error ink. A failure
    // reported without words gives an empty footer and the block is left out.
    const uint8_t ink = state == kFailed ? kInkError : kInkSecondary;
    h = text(p, TypeRole::Caption, ink, foot, L, R, y);
    addTarget(kRoleText, "export.footer", foot, L, y, R, y + h, 0);
    y += h + kBlockGap;
  }

  const char* id = "export.done";
  const std::string done = localised("Done");
  const uint32_t type = kTypeDone;
  const ButtonKind secondary = ButtonKind::Secondary;
  y += buttonRow(p, L, R, y, &id, &done, &type, &secondary, 1, false, 0);
  return y + kCardPad;
}

// Lays out the download sheet under the same contract as layoutSheet: y from the card's top, full
// height returned. The action button stays in every state here, so progress shows in its label and
// not in a status line.
float ExportView::layoutDownload(const kit::Painter& p, float L, float R) {
  float y = kCardPad;
  float h = text(p, TypeRole::Title, kInkText, titleWords, L, R, y);
  addTarget(kRoleHeading, "export.title", titleWords, L, y, R, y + h, 0);
  y += h + kBlockGap;

  for (uint32_t mode : modeList()) {
    const Mode& m = kModes[mode];
    const size_t box = items.size();
    Item frame;
    frame.kind = kItemBox;
    // Rows set chosen to 1 or 0, while the plain boxes of the other card keep -1, so drawing can
    // tell a selectable row from a mere frame.
    frame.chosen = mode == kind ? 1 : 0;
    items.push_back(frame);
    const std::string rowTitle = localised(m.rowTitle);
    const std::string rowText = m.rowText != nullptr ? localised(m.rowText) : services::webBuildDescription().text();
    float ty = y + kRowPad;
    ty += text(p, TypeRole::Headline, kInkText, rowTitle, L + kRowPad, R - kRowPad, ty);
    ty += text(p, TypeRole::Caption, kInkSecondary, rowText, L + kRowPad, R - kRowPad, ty);
    const float bottom = ty + kRowPad;
    items[box].x = L;
    items[box].y = y;
    items[box].x1 = R;
    items[box].y1 = bottom;
    // The whole box is the target, so a press on the row's text selects it as well.
    addTarget(kRoleRadio, m.row, rowTitle, L, y, R, bottom, kTypeRow, mode, mode == kind ? kTargetSelected : 0u);
    y = bottom + kButtonGap;
  }
  // Each row has already added the small gap of 8 after itself; the 12 added here bring the space
  // after the last row to the usual 20.
  y += kBlockGap - kButtonGap;

  const std::string foot = footer();
  if (!foot.empty()) {
    const uint8_t ink = state == kFailed ? kInkError : kInkSecondary;
    h = text(p, TypeRole::Caption, ink, foot, L, R, y);
    addTarget(kRoleText, "export.footer", foot, L, y, R, y + h, 0);
    y += h + kBlockGap;
  }

  const char* ids[] = {"export.done", "export.build"};
  const std::string labels[] = {localised(state == kReady ? "Done" : "Cancel"), actionLabel()};
  const uint32_t types[] = {kTypeDone, kTypeAction};
  const ButtonKind kinds[] = {ButtonKind::Secondary, ButtonKind::Primary};
  // The flags given to buttonRow apply to the whole row, so the action alone is disabled
  // afterwards, by walking the items the row has just added.
  const size_t first = items.size();
  y += buttonRow(p, L, R, y, ids, labels, types, kinds, 2, false, 0);
  // Only the work waits while it runs; Cancel and Done stay live.
  for (size_t i = first; i < items.size(); ++i) {
    Target& t = targets.targets[items[i].target];
    if (t.data[0] == kTypeAction && busy()) t.flags |= kTargetDisabled;
  }

  if (shareOffered) {
    y += kBlockGap;
    const char* id = "export.shareInstead";
    const std::string label = localised("Share instead?");
    const uint32_t type = kTypeShareInstead;
    const ButtonKind plain = ButtonKind::Plain;
    const float w = std::ceil(kit::buttonWidth(p, plain, label.c_str(), kit::Icon::None, false));
    // The span is as wide as the button itself, which leaves the rest of the line for the words.
    // Both start at the same y, and the taller of the two decides where the card ends.
    const float hb = buttonRow(p, L, L + w, y, &id, &label, &type, &plain, 1, true, busy() ? kTargetDisabled : 0u);
    const std::string words = services::shareInsteadWords().text();
    h = text(p, TypeRole::Caption, kInkSecondary, words, L + w + kButtonGap, R, y);
    addTarget(kRoleText, "export.shareInsteadWords", words, L + w + kButtonGap, y, R, y + h, 0);
    y += std::max(hb, h);
  }
  return y + kCardPad;
}

// Rebuilds items and targets from the current state. The card is laid out with its top at 0 first,
// since its height, and so its centred position, depends on how the texts wrap.
void ExportView::layout() {
  items.clear();
  targets.clear();
  // The painter is needed only to measure text, so it gets a throwaway buffer that is destroyed at
  // the end.
  CommandBuffer scratch;
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const float c = sheetWindow ? width : std::clamp(width - kCardMargin, kCardNarrowest, kExportCardWidest);
  // Centres the card across the view: a card of 460 in a view 1000 wide runs from 270 to 730.
  const float x0 = std::floor((width - c) / 2);
  const float x1 = x0 + c;
  const std::string heading = title();
  // Added before the other targets because they name it as their parent. Its height is not known
  // yet, so top and bottom are filled in at the end.
  sheetTarget = targets.add(-1, kRoleDialog, "export.sheet", heading.c_str(), x0, 0, x1, 0, 0);
  targets.targets[sheetTarget].scrolls = 0;
  targets.targets[sheetTarget].layer = kLayer;
  const float L = x0 + kCardPad;
  const float R = x1 - kCardPad;
  const float bottom = download ? layoutDownload(p, L, R) : layoutSheet(p, L, R);
  // A card taller than the view would get a negative offset; kLeastTop keeps its title in sight
  // and lets the lower end run over instead.
  const float offset = sheetWindow ? 0 : std::max(std::floor((height - bottom) / 2), kLeastTop);
  for (uint32_t i = 0; i < targets.count; ++i) {
    targets.targets[i].y0 += offset;
    targets.targets[i].y1 += offset;
  }
  for (Item& item : items) {
    item.y += offset;
    // Only boxes keep a bottom edge in y1. Buttons take their rectangle from their target, which
    // has been moved above.
    if (item.kind == kItemBox) item.y1 += offset;
  }
  targets.targets[sheetTarget].y0 = offset;
  targets.targets[sheetTarget].y1 = offset + bottom;
  sheet[0] = x0;
  sheet[1] = offset;
  sheet[2] = x1;
  sheet[3] = offset + bottom;
  contentHeight = 0;
  scratch.destroy();
}

}  // namespace tvu
