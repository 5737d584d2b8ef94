// The ask sheet's layout and drawing: a card with the question, what the app
// will be able to do (or where the project opens, with the session switch)
// and the two answers, centred over the dimmed view or filling a sheet window.
#include <algorithm>
#include <cmath>

#include "editor/assistant/client_names.h"
#include "editor/assistant/view/ask_view.h"
#include "editor/assistant/view/text_block.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"

namespace tvu::mcp {
namespace {

using kit::TypeRole;

constexpr uint32_t kAskLayer = 1;
// Outside a sheet window the card keeps this much of the view around it, within these widths.
constexpr float kCardMargin = 32;
// Reached from a view width of 492 up, and kCardNarrowest from 232 down; between them the card is
// the view's width less 32.
constexpr float kCardWidest = 460;
constexpr float kCardNarrowest = 200;
constexpr float kAskCardPad = 24;
constexpr float kAskCardRadius = 16;
constexpr float kLeastTop = 16;
constexpr uint32_t kAskBlockLines = 24;
// Byte limits for withApp(), counting the terminator, so a sentence holds at most 399 bytes of
// text, app name included.
constexpr uint32_t kSentenceBytes = 400;
constexpr uint32_t kAppLineBytes = 240;
constexpr float kIconSize = 16;
// The icon's 16 and a gap of 10.
constexpr float kRowIndent = 26;
constexpr float kButtonGap = 8;
constexpr float kSwitchLabelGap = 10;
constexpr uint32_t kScrimLight = 0x00000059;
constexpr uint32_t kScrimDark = 0x00000080;

// Formats straight into the string's own storage and then cuts it at the terminator. Without the
// cut the text would keep its full mostBytes length, with zero bytes at its end.
std::string withApp(const char* english, const std::string& app, uint32_t mostBytes) {
  const L10nArg arg{"app", 0, app.c_str(), 0};
  std::string out(mostBytes, '\0');
  l10nFormat(out.data(), mostBytes, localised(english), &arg, 1);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// Holds the English text, which is looked up at each layout and not here, so the table can be
// constant.
struct Row {
  const char* id;
  kit::Icon icon;
  const char* text;
};

// What an allowed app will be able to do.
// tavlo-texts: texts at 3 (what an allowed app may do, through a variable)
constexpr Row kRows[] = {
    {"mcp-ask.read", kit::Icon::File, "Read the projects you have open, and the ones in Recents."},
    {"mcp-ask.run", kit::Icon::Run, "Run your game to test it, on its own: yours keeps running."},
    {"mcp-ask.change", kit::Icon::Pencil,
     "Change code, art, sounds and settings. You see each change, and you can undo it."},
    {"mcp-ask.asks", kit::Icon::Info,
     "It asks you first before it deletes or renames a file. It can\u2019t reach files outside your projects."},
};

}  // namespace

// Wraps a text into items and returns the height without a gap. The y values count from the card's
// top until the end of layout() moves them. An ink of 0 is drawn in the main text colour and any
// other in the secondary one.
float AskView::block(const kit::Painter& p, TypeRole role, uint8_t ink, const std::string& text, float left,
                     float right, float top) {
  const TextBlock b = textBlock(p, kit::type(role, density()), text, right - left, kAskBlockLines);
  for (size_t i = 0; i < b.lines.size(); ++i) {
    Item item;
    item.role = static_cast<uint8_t>(role);
    item.ink = ink;
    item.x = left;
    item.y = b.baseline(top, i);
    item.text = b.lines[i];
    items.push_back(std::move(item));
  }
  return b.height();
}

// Lays the card out from y 0 first, since its height is known only after all texts have wrapped,
// then moves every target and item down to centre it. The two forms of the sheet, opening a
// project and allowing an app, differ in the middle part and in the words of the answers.
void AskView::layout() {
  items.clear();
  targets.clear();
  // Cleared on every layout, because just the opening form has the switch; build() draws it only
  // when this is not negative.
  sessionRow = -1;
  CommandBuffer scratch;
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  // A view 400 wide gives a card of 368, one of 600 stops at 460, and one of 220 still gets 200.
  const float c = sheetWindow ? width : std::clamp(width - kCardMargin, kCardNarrowest, kCardWidest);
  const float x0 = std::floor((width - c) / 2);
  const float x1 = x0 + c;
  const float L = x0 + kAskCardPad;
  const float R = x1 - kAskCardPad;
  const bool opening = !project.empty();
  const std::string heading = title();

  // Comes first so that the others can name it as their parent. Both of its y values are set at
  // the end.
  const int32_t sheet = targets.add(-1, kRoleDialog, "mcp-ask.sheet", heading.c_str(), x0, 0, x1, 0, 0);
  targets.targets[sheet].flags |= kTargetModal;
  auto add = [&](uint32_t role, const char* id, const std::string& label, float top, float bottom, uint32_t acts) {
    const int32_t index = targets.add(sheet, role, id, label.c_str(), L, top, R, bottom, acts);
    return index;
  };

  float y = kAskCardPad;
  float h = block(p, TypeRole::Title, 0, heading, L, R, y);
  add(kRoleHeading, "mcp-ask.title", heading, y, y + h, 0);
  y += h + 2;
  // Top of the answer buttons, set by whichever branch runs, to 18 below its last row.
  float b0 = 0;
  const std::string name = clientName(client);
  if (opening) {
    y += 8;
    const std::string opens = withApp("It opens in its own window, behind this one; you keep typing where you are. "
                                      "{app} can then read it, run it and change it.",
                                      name, kSentenceBytes);
    h = block(p, TypeRole::Body, 1, opens, L, R, y);
    add(kRoleText, "mcp-ask.opens", opens, y, y + h, 0);
    y += h + 12;
    float switchHeight = 0;
    form::switchSize(density(), nullptr, &switchHeight);
    // The taller of the switch and one line of text, so neither sticks out of the row.
    const float rowHeight = std::max(switchHeight, lineMetrics(p, kit::type(TypeRole::Body, density())).lineHeight);
    sessionRow = add(kRoleCheckbox, "mcp-ask.session", localised("Allow for this session"), y, y + rowHeight,
                     kActionPress);
    Target& row = targets.targets[sessionRow];
    // The row is a target only, with no item: build() draws the switch and its label from the
    // target's rectangle.
    row.data[0] = kActSession;
    row.flags |= kTargetTogglePresses | (forSession ? kTargetChecked : 0u);
    b0 = y + rowHeight + 18;
  } else {
    const std::string where = withApp("{app}, on this computer", clientApp(client), kAppLineBytes);
    h = block(p, TypeRole::Caption, 1, where, L, R, y);
    add(kRoleText, "mcp-ask.app", where, y, y + h, 0);
    y += h + 16;
    y += block(p, TypeRole::Label, 0, localised("It will be able to:"), L, R, y) + 8;
    const float bodyLine = lineMetrics(p, kit::type(TypeRole::Body, density())).lineHeight;
    for (const Row& row : kRows) {
      Item icon;
      icon.kind = kItemIcon;
      icon.role = static_cast<uint8_t>(row.icon);
      // An icon's position is its centre, hence the half size. Its y is level with the middle of
      // the first text line, less 1, even when the text wraps.
      icon.x = L + kIconSize / 2;
      icon.y = y + bodyLine / 2 - 1;
      icon.size = kIconSize;
      items.push_back(icon);
      const std::string text = localised(row.text);
      h = block(p, TypeRole::Body, 0, text, L + kRowIndent, R, y);
      add(kRoleText, row.id, text, y, y + h, 0);
      y += h + 8;
    }
    y += 4;
    const std::string change = localised("Change this in Settings \u203A AI.");
    h = block(p, TypeRole::Caption, 1, change, L, R, y);
    add(kRoleText, "mcp-ask.where", change, y, y + h, 0);
    b0 = y + h + 18;
  }

  const float Hb = kit::sizes(density()).buttonHeight;
  const char* yes = localised(opening ? "Open" : "Allow");
  const char* no = localised(opening ? "Don\u2019t Open" : "Don\u2019t Allow");
  const float yesWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, yes, kit::Icon::None, false));
  const float noWidth = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, no, kit::Icon::None, false));
  // Worked out from the right edge: with R at 400, a yes of 70 and a no of 90, the first spans 330
  // to 400 and the second 232 to 322.
  const float noRight = R - yesWidth - kButtonGap;
  const struct {
    const char* id;
    const char* label;
    kit::ButtonKind kind;
    uint32_t action;
    float left;
    float right;
  } buttons[] = {{"mcp-ask.allow", yes, kit::ButtonKind::Primary, kActAllow, R - yesWidth, R},
                 {"mcp-ask.deny", no, kit::ButtonKind::Secondary, kActDeny, noRight - noWidth, noRight}};
  // The items get no position of their own, as build() draws each button in its target's
  // rectangle. The agreeing answer is added first although it stands to the right.
  for (const auto& b : buttons) {
    const int32_t index = targets.add(sheet, kRoleButton, b.id, b.label, b.left, b0, b.right, b0 + Hb, kActionPress);
    targets.targets[index].data[0] = b.action;
    Item item;
    item.kind = kItemButton;
    item.text = b.label;
    item.target = index;
    item.buttonKind = static_cast<uint8_t>(b.kind);
    items.push_back(std::move(item));
  }

  const float F = b0 + Hb + kAskCardPad;
  // A card 500 high in a view of 800 starts at 150. One of 490 in a view of 500 would start at 5,
  // so it is held at 16, and a card taller than the view also starts there.
  const float offset = sheetWindow ? 0 : std::max(std::floor((height - F) / 2), kLeastTop);
  for (uint32_t i = 0; i < targets.count; ++i) {
    targets.targets[i].layer = kAskLayer;
    targets.targets[i].y0 += offset;
    targets.targets[i].y1 += offset;
  }
  for (Item& item : items) item.y += offset;
  // The loop above moved the sheet's bottom from 0 to offset like any other, so it needs its real
  // height here, after the loop.
  targets.targets[sheet].y0 = offset;
  targets.targets[sheet].y1 = offset + F;
  // Kept for build(), which draws the card from it and mixes its top and bottom into the drawing's
  // key.
  sheetRect[0] = x0;
  sheetRect[1] = offset;
  sheetRect[2] = x1;
  sheetRect[3] = offset + F;
  contentHeight = 0;
  scratch.destroy();
}

// Draws from the last layout, and only when something in the key has changed; otherwise the
// retained commands stand. Anything new that affects the drawing has to be mixed into the key, or
// the old picture stays.
void AskView::build(double) {
  ensureLayout();
  const Theme& t = *theme;
  background = t.overlay;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, sheetWindow);
  mix(&key, dark);
  // The terminating zero is hashed too, so that a client "ab" with project "c" differs from "a"
  // with "bc".
  hashBytes(&key, client.data(), client.size() + 1);
  hashBytes(&key, project.data(), project.size() + 1);
  mix(&key, forSession);
  // The buttons and the switch are drawn by their interaction state, so a change of that state has
  // to change the key.
  mix(&key, interactionKey(kAskLayer));
  mix(&key, items.size());
  mix(&key, sheetRect[1]);
  mix(&key, sheetRect[3]);
  bool fresh = false;
  CommandBuffer& buffer = retained(kAskLayer, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, t, platform, density());
  // A sheet window is itself the card, so it gets a plain fill without dimming, shadow or outline.
  if (sheetWindow) {
    buffer.rect(0, 0, width, height, 0, t.overlay);
  } else {
    // Painted from back to front: the dimming, the shadow, the card over both, then its outline.
    // The items follow on top.
    buffer.rect(0, 0, width, height, 0, dark ? kScrimDark : kScrimLight);
    kit::floatingShadow(p, sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], kAskCardRadius);
    buffer.rect(sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], kAskCardRadius, t.overlay);
    buffer.stroke(sheetRect[0], sheetRect[1], sheetRect[2], sheetRect[3], kAskCardRadius, t.hairline);
  }
  for (const Item& item : items) {
    if (item.kind == kItemText) {
      p.words(item.x, item.y, kit::type(static_cast<TypeRole>(item.role), density()), 0, item.text.c_str(),
              item.ink == 0 ? t.text : t.textSecondary);
    } else if (item.kind == kItemIcon) {
      // For an icon item, role holds the kit::Icon number and not a TypeRole, so kind must be
      // checked before role is read.
      kit::drawIcon(buffer, static_cast<kit::Icon>(item.role), item.x, item.y, item.size, t.accent);
    } else if (item.kind == kItemButton && item.target >= 0 && static_cast<uint32_t>(item.target) < targets.count) {
      const Target& target = targets.targets[item.target];
      kit::button(p, target.x0, target.y0, target.x1, target.y1, static_cast<kit::ButtonKind>(item.buttonKind),
                  item.text.c_str(), kit::Icon::None, stateOf(target), false);
    }
  }
  if (sessionRow >= 0 && static_cast<uint32_t>(sessionRow) < targets.count) {
    const Target& row = targets.targets[sessionRow];
    float w = 0;
    float h = 0;
    form::switchSize(density(), &w, &h);
    // The row can be taller than the switch, so the switch is centred in it. The label starts
    // after the switch's width and a gap of 10.
    const float middle = (row.y0 + row.y1) / 2;
    form::drawSwitch(p, row.x0, middle - h / 2, forSession, stateOf(row));
    const kit::Type body = kit::type(TypeRole::Body, density());
    // The words come from the target's own label, so what is drawn and what the target is called
    // cannot differ.
    p.words(row.x0 + w + kSwitchLabelGap, p.baseline(body, row.y0, row.y1), body, 0, targets.text(row.label), t.text);
  }
}

}  // namespace tvu::mcp
