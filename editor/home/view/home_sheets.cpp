// What every sheet over the home page shares (its frame, label blocks, foot
// buttons and vertical placement), the two alerts and the save sheet, which is
// also the whole of the save-only pane.
#include <algorithm>
#include <cmath>

#include "editor/home/view/home_controls.h"
#include "editor/home/view/home_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::home {
namespace {

// Lays out modal sheets by adding targets and marks from the top of the view and sliding them into
// place at the end, because a sheet's height is known only once its wrapped text has been
// measured. Each layout notes targets.count and marks.size() before adding anything, stacks rows
// downwards with a running y, then hands both starting positions and the final height to
// placeSheet. sheetRect is the shared state: its left and right edges are set first and steer the
// rows and foot buttons, while its top and bottom hold real values only after placement.
const char* footWord(uint32_t type) {
  switch (type) {
    case kCreate: return "create";
    case kCancel: return "cancel";
    case kLocate: return "locate";
    case kRemoveRecent: return "remove-from-recents";
    case kReplace: return "replace";
    case kSaveFirst: return "save-first";
    case kSave: return "save";
    default: return "button";
  }
}

// Both arguments are passed whatever the format mentions, so one helper serves titles that use
// only {name} and bodies that use both. The result has to fit the 512-byte buffer.
std::string formatted(const std::string& format, const std::string& name, const std::string& opening) {
  const L10nArg args[] = {{"name", 0, name.c_str(), 0}, {"opening", 0, opening.c_str(), 0}};
  char out[512];
  l10nFormat(out, sizeof out, format.c_str(), args, 2);
  return out;
}

// Measures a fixed sample instead of the real text, so a row's height depends on the type alone.
// Rounding up keeps the next row on a whole unit: 11.2 + 3.1 gives 15.
float boxHeight(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return std::ceil(m.ascent + m.descent);
}

}  // namespace

const char* HomeView::accessName() const { return saveOnly ? "Save Project" : "Tavlo Home"; }

// Reads what the last layout left in sheetRect, so it is 0 until the first one has run. placeSheet
// adds the same shift to top and bottom, so the difference is the plain sheet height.
float HomeView::sheetHeight() { return saveOnly ? sheetRect[3] - sheetRect[1] : 0; }

// Searches from the end, so the container added last wins. The decrement inside the test lets the
// unsigned index reach 0 without wrapping: with 3 targets it visits 2, 1, 0.
int32_t HomeView::sheetContainer() const {
  for (uint32_t i = targets.count; i-- > 0;) {
    if (targets.targets[i].flags & kSheetContainer) return static_cast<int32_t>(i);
  }
  return -1;
}

// Must run before footButtons, which needs both the container target and sheetRect's right edge.
// The container is only as tall as the header for now; placeSheet gives it its real bottom.
float HomeView::sheetFrame(const kit::Painter& p, const std::string& title, bool withClose, int32_t* container,
                           float sheetWidth) {
  const Metrics m = metrics();
  // Rounded so the sheet starts on a whole unit: a 460 sheet in a 1001 view starts at 271, not
  // 270.5.
  const float x0 = std::round((width - sheetWidth) / 2);
  const float x1 = x0 + sheetWidth;
  sheetRect = {x0, 0, x1, 0};
  const float header = touch ? 60 : 48;
  *container =
      control(-1, kSheetLayer, kRoleDialog, 0, 0, "home.sheet", title, x0, 0, x1, header, false, kSheetContainer, 0);
  const kit::Type titleType = kit::type(kit::TypeRole::Title, p.density);
  // The right limit keeps 44 free beside the inset for the close button, whether or not one is
  // added.
  words(kSheetLayer, x0 + m.sheetInset, p.baseline(titleType, 0, header), titleType, 0, title, &Theme::text,
        x1 - m.sheetInset - 44, 1);
  if (withClose) {
    const float side = touch ? 44 : 28;
    // The button reaches past the content inset by 10 on touch and 6 otherwise. Its left edge is
    // therefore 34 or 22 inside the inset, clear of the title's limit at 44.
    const float cx = x1 - m.sheetInset + (touch ? 10 : 6) - side;
    const float cy = std::round((header - side) / 2);
    control(*container, kSheetLayer, kRoleButton, kSheetClose, 0, "home.sheet.close", tr("Close"), cx, cy, cx + side,
            cy + side, false, 0, kActionPress);
  }
  rect(kSheetLayer, x0, header - 1, x1, header, 0, &Theme::separator, 1, false);
  return m.sheetInset + header;
}

// Returns the height used including the gap below, so callers add it straight to their y. A null
// or empty paragraph leaves just the label, and blockWidth wraps only the paragraph.
float HomeView::labelBlock(const kit::Painter& p, const std::string& label, const char* paragraph, float x, float y,
                           float blockWidth) {
  const kit::Type bold = kit::labelBold(p.density);
  const TVUTextMetrics lm = p.measure(bold, "Ag");
  words(kSheetLayer, x, y + lm.ascent, bold, 0, label, &Theme::text, 0, 1);
  float used = std::ceil(lm.ascent + lm.descent);
  if (paragraph && *paragraph) {
    const kit::Type caption = kit::type(kit::TypeRole::Caption, p.density);
    const TVUTextMetrics cm = p.measure(caption, "Ag");
    const float line = std::ceil(cm.ascent + cm.descent);
    const float pitch = line + 2;
    const std::vector<std::string> lines = kit::wrapLines(p, caption, paragraph, blockWidth, 8);
    const float first = y + used + 3 + cm.ascent;
    for (size_t i = 0; i < lines.size(); ++i) {
      words(kSheetLayer, x, first + static_cast<float>(i) * pitch, caption, 0, lines[i], &Theme::textSecondary, 0, 1);
    }
    // The last line adds its height without the spacing of 2, and 3 is the gap under the label:
    // three lines of height 14 add 2 * 16 + 14 + 3 = 49. The empty check also keeps the unsigned
    // size() - 1 from wrapping.
    if (!lines.empty()) used += static_cast<float>(lines.size() - 1) * pitch + line + 3;
  }
  return used + (touch ? 8 : 6);
}

// Call it once, after the sheet's last target and mark have been added: whatever comes later
// misses the shift. Page content added before firstTarget and firstMark stays where it is.
void HomeView::placeSheet(uint32_t firstTarget, size_t firstMark, int32_t container, bool browser, float sheetHeight) {
  // The browser hangs at a fixed distance from the top and other sheets are centred. One taller
  // than the view gets a negative top, which the minimum of 16 below corrects: 700 in a 600 view
  // gives -50, so it starts at 16 and runs off the bottom.
  const float top = browser ? (touch ? 24.0f : 32.0f) : std::round((height - sheetHeight) / 2);
  // The save-only pane's own sheet window is exactly as tall as the sheet.
  const float shift = saveOnly && sheetWindow ? 0 : std::max(16.0f, top);
  // Set before the loop, while the container still starts at 0, so that its top and bottom are
  // then shifted together.
  if (container >= 0) targets.targets[container].y1 = sheetHeight;
  for (uint32_t i = firstTarget; i < targets.count; ++i) {
    targets.targets[i].y0 += shift;
    targets.targets[i].y1 += shift;
  }
  for (size_t i = firstMark; i < marks.size(); ++i) {
    marks[i].y0 += shift;
    marks[i].y1 += shift;
  }
  sheetRect[1] = shift;
  sheetRect[3] = shift + sheetHeight;
}

// types, labels and kinds are parallel arrays of count entries, listed left to right as they
// appear. The kind travels in the target's value.
float HomeView::footButtons(const kit::Painter& p, float y, const uint32_t* types, const std::string* labels,
                            const kit::ButtonKind* kinds, uint32_t count) {
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  const int32_t parent = sheetContainer();
  float x = sheetRect[2] - metrics().sheetInset;
  // Walks backwards so the last entry ends at the inner right edge. With that edge at 700 and
  // widths of 90 and 80, the second button spans 620 to 700 and the first 520 to 610.
  for (uint32_t i = count; i-- > 0;) {
    const float w = kit::buttonWidth(p, kinds[i], labels[i].c_str(), kit::Icon::None, false);
    control(parent, kSheetLayer, kRoleButton, types[i], static_cast<uint32_t>(kinds[i]),
            std::string("home.sheet.") + footWord(types[i]), labels[i], x - w, y, x, y + controlHeight, false, 0,
            kActionPress);
    x -= w + 10;
  }
  return controlHeight;
}

// First picks the title, body and buttons from the open sheet and alertFlags, then lays them out
// the same way for each alert. It builds its own container instead of using sheetFrame, as an
// alert has no header bar or close button.
void HomeView::layoutAlert(const kit::Painter& p) {
  const Metrics m = metrics();
  const uint32_t firstTarget = targets.count;
  const size_t firstMark = marks.size();
  struct Button {
    uint32_t type;
    std::string label;
    kit::ButtonKind kind;
  };
  std::string title;
  std::string body;
  std::vector<Button> buttons;
  if (sheet == kSheetReplace) {
    const Item* unsaved = model.unsaved();
    const std::string name = unsaved ? unsaved->title : tr("My Game");
    std::string opening = pendingOpening;
    // A name given by arrive wins. Otherwise a nonzero value means a listed item, looked up by id
    // among the games and then the snippets, and zero means a new project, named by the setup.
    if (opening.empty() && pendingAction.value != 0) {
      const Item* waiting = model.find(TVU_HOME_GAMES, pendingAction.name.c_str());
      if (!waiting) waiting = model.find(TVU_HOME_SNIPPETS, pendingAction.name.c_str());
      if (waiting) opening = waiting->title;
    } else if (opening.empty()) {
      opening = setup.name;
    }
    title = formatted(tr("Replace \u201c{name}\u201d?"), name, opening);
    body = formatted(tr("It has changes that aren't saved. Opening {opening} replaces it."), name, opening);
    buttons = {{kSaveFirst, formatted(tr("Save \u201c{name}\u201d First\u2026"), name, opening),
                kit::ButtonKind::Secondary},
               {kReplace, tr("Replace"), kit::ButtonKind::Destructive},
               {kCancel, tr("Cancel"), kit::ButtonKind::Secondary}};
  } else if (alertFlags & kItemCantOpenHere) {
    // Tested before the missing case, so a project with both flags (256 + 4 = 260) gets this
    // message.
    title = tr("This folder project can't open here");
    body = tr("This version of Tavlo opens .tavlo projects. The folder stays as it is: Tavlo hasn't touched it.");
    // OK has the cancel type, so it acts as Cancel and its target is named home.alert.cancel.
    buttons = {{kCancel, tr("OK"), kit::ButtonKind::Primary}};
    if (alertFlags & 2) buttons.push_back({kRemoveRecent, tr("Remove from Recents"), kit::ButtonKind::Secondary});
  } else {
    title = tr("Can't find this project");
    body = tr("It may have been moved or renamed. Tavlo hasn't touched it.");
    buttons = {{kLocate, tr("Locate\u2026"), kit::ButtonKind::Primary},
               {kRemoveRecent, tr("Remove from Recents"), kit::ButtonKind::Destructive},
               {kCancel, tr("Cancel"), kit::ButtonKind::Secondary}};
  }
  // Leaves at least 16 on each side in a narrow view: at a width of 375 the alert is 343 wide and
  // starts at 16.
  const float w = std::min(touch ? 400.0f : 360.0f, width - 32);
  const float x0 = std::round((width - w) / 2);
  const float x1 = x0 + w;
  sheetRect = {x0, 0, x1, 0};
  const int32_t container =
      control(-1, kSheetLayer, kRoleDialog, 0, 0, "home.alert", title, x0, 0, x1, 0, false, kSheetContainer, 0);
  const kit::Type titleType = kit::type(kit::TypeRole::Headline, p.density);
  words(kSheetLayer, x0 + m.sheetInset, m.sheetInset + p.measure(titleType, "Ag").ascent, titleType, 0, title,
        &Theme::text, x1 - m.sheetInset, 1);
  const float bodyTop = m.sheetInset + boxHeight(p, titleType) + 8;
  float y = bodyTop + para(p, kSheetLayer, x0 + m.sheetInset, bodyTop, w - 2 * m.sheetInset,
                           kit::type(kit::TypeRole::Body, p.density), body, &Theme::textSecondary, nullptr);
  y += 16;
  const float controlHeight = kit::sizes(p.density).buttonHeight;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The gap goes only between buttons, so three of them take three heights plus 16.
    if (i > 0) y += 8;
    control(container, kSheetLayer, kRoleButton, buttons[i].type, static_cast<uint32_t>(buttons[i].kind),
            std::string("home.alert.") + footWord(buttons[i].type), buttons[i].label, x0 + m.sheetInset, y,
            x1 - m.sheetInset, y + controlHeight, false, 0, kActionPress);
    y += controlHeight;
  }
  placeSheet(firstTarget, firstMark, container, false, y + m.sheetInset);
}

// Rows for the folder choice and the place appear only when they apply, so each block advances y
// by itself and the later ones need no knowledge of what came before.
void HomeView::layoutSave(const kit::Painter& p) {
  const Metrics m = metrics();
  const uint32_t firstTarget = targets.count;
  const size_t firstMark = marks.size();
  // In its own window the sheet takes the full width, which makes sheetFrame start it at 0.
  const bool ownWindow = saveOnly && sheetWindow;
  const float w = ownWindow ? width : std::min(touch ? 520.0f : 460.0f, width - 32);
  const bool mac = platformKind == kPlatformMac;
  int32_t container = -1;
  // Mac gets a Cancel button in the foot instead of the header's close button, so each platform
  // has exactly one of the two. Keep this in step with the branch at the end.
  float y = sheetFrame(p, tr("Save Project"), !mac, &container, w);
  const float x = sheetRect[0] + m.sheetInset;
  const float inner = w - 2 * m.sheetInset;
  const float fieldHeight = kit::sizes(p.density).fieldHeight;
  y += labelBlock(p, tr("Name"), nullptr, x, y, inner);
  const int32_t field = control(container, kSheetLayer, kRoleTextField, kNameField, 0, "home.save.name", tr("Name"), x,
                                y, x + inner, y + fieldHeight, false, 0, kFieldActions);
  targets.setValue(field, saveName.c_str());
  // Focus goes to the name field only on the first layout of an opening. Later layouts skip this,
  // so focus the user has moved elsewhere isn't pulled back.
  if (focusedSheet != kSheetSave) {
    focusId = targets.targets[field].id;
    focusedSheet = kSheetSave;
  }
  y += fieldHeight + 14;
  if (folderOffered) {
    y += labelBlock(p, tr("Keep as"), nullptr, x, y, inner);
    const std::string file = tr(".tavlo File");
    const std::string folder = tr("Folder");
    const char* labels[] = {file.c_str(), folder.c_str()};
    // Four floats for each of the two segments, in the order x0, y0, x1, y1.
    float rects[8];
    kit::segmentedLayout(p, x, y, labels, 2, rects, inner);
    const char* names[] = {"home.save.keep-as.file", "home.save.keep-as.folder"};
    for (uint32_t i = 0; i < 2; ++i) {
      // Segment 0 is the file and 1 the folder, so comparing i == 1 with saveAsFolder marks
      // exactly one as chosen.
      const bool chosen = (i == 1) == saveAsFolder;
      control(container, kSheetLayer, kRoleRadio, kKeepAs, i, names[i], labels[i], rects[i * 4], rects[i * 4 + 1],
              rects[i * 4 + 2], rects[i * 4 + 3], false, chosen ? static_cast<uint32_t>(kTargetSelected) : 0u,
              kActionPress);
    }
    y += kit::sizes(p.density).segmentedHeight + 6;
    // The note follows the choice, and its wrapped height feeds into the sheet's, so switching can
    // resize the sheet.
    const std::string note = saveAsFolder ? tr("Plain files a text editor, git or an AI app can work on. Convert to "
                                               ".tavlo File makes one file of it again.")
                                          : tr("One file to keep or share. Every version of Tavlo opens it.");
    y += para(p, kSheetLayer, x, y, inner, kit::type(kit::TypeRole::Caption, p.density), note, &Theme::textSecondary,
              nullptr);
    y += 14;
  }
  if (!savePlace.empty()) {
    const kit::Type label = kit::type(kit::TypeRole::Label, p.density);
    words(kSheetLayer, x, y + p.measure(label, "Ag").ascent, label, 0, savePlace, &Theme::text, x + inner, 1);
    y += boxHeight(p, label) + 6;
  }
  y += 2;
  std::string where;
  switch (platformKind) {
    case kPlatformMac: where = tr("Saved projects are files you can open in Finder."); break;
    // Platform 1 is the Linux shell here, whose file browser is not Explorer.
    case kPlatformWindows: where = tr("Saved projects are files you can open in File Manager."); break;
    case kPlatformIpad: where = tr("Saved projects are files you can open in Files."); break;
    // Any platform kind without a case above gets the browser wording.
    default: where = tr("Saved projects stay in this browser."); break;
  }
  y += para(p, kSheetLayer, x, y, inner, kit::type(kit::TypeRole::Caption, p.density), where, &Theme::textSecondary,
            nullptr);
  y += 18;
  float controlHeight = 0;
  if (mac) {
    const uint32_t types[] = {kCancel, kSave};
    const std::string labels[] = {tr("Cancel"), tr("Save")};
    const kit::ButtonKind kinds[] = {kit::ButtonKind::Secondary, kit::ButtonKind::Primary};
    controlHeight = footButtons(p, y, types, labels, kinds, 2);
  } else {
    const uint32_t types[] = {kSave};
    const std::string labels[] = {tr("Save")};
    const kit::ButtonKind kinds[] = {kit::ButtonKind::Primary};
    controlHeight = footButtons(p, y, types, labels, kinds, 1);
  }
  placeSheet(firstTarget, firstMark, container, false, y + controlHeight + m.sheetInset);
}

}  // namespace tvu::home
