// Building, placing and driving the popup menus, and drawing them as the window
// root draws its own menus.
#include "shells/linux/app/window/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "shells/linux/app/window/overlay_painting.h"
#include "script/values/utf8_form.h"

namespace tavlo_app {
namespace {

// The measuring, hit testing and drawing below share these sizes, so changing one moves both what
// is painted and where a press lands.
constexpr float kRowHeight = 24;
constexpr float kSeparatorHeight = 9;
constexpr float kPadding = 5;  // inside the box, above the first row and below the last
constexpr float kMinimumWidth = 160;
constexpr float kTitleInset = 22;  // room for the check mark
constexpr float kKeysGap = 28;
constexpr float kChevronRoom = 16;
constexpr float kRightInset = 10;
constexpr float kBoxRadius = 8;
constexpr float kRowRadius = 5;
constexpr float kRowInset = 5;
constexpr float kCheckSize = 12;
constexpr float kChevronSize = 10;
// A submenu overlaps its parent's edge by this much.
constexpr float kSubmenuOverlap = 4;

// A row opens its submenu when enabled, and so does a label over a group (the
// views mark such labels without the enabled bit, and their rows would be out of reach).
bool opens(const MenuEntry& entry) { return entry.submenu >= 0 && (entry.enabled || !entry.acts); }

// The right and bottom edges are outside, so a point on the line between two touching boxes
// belongs to one of them only.
bool pointIn(const PopupMenu::Box& box, float x, float y) {
  return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// The key equivalent of a pane menu's row: the text after the tab when it is one character.
std::string keyEquivalent(std::string_view after) {
  if (after.empty()) return {};
  std::size_t length = 0;
  // The one decoded character must use up the whole text: "N" passes, while "Ctrl+N" is longer
  // than its first character and gives no key.
  if (tavlo_script::decode_utf8(after, 0, &length) == tavlo_script::kNotUtf8 || length != after.size()) return {};
  std::string key(after);
  // Only a single-byte character is lowered, because changing one byte of a longer UTF-8 sequence
  // would break it. The cast is needed since tolower is undefined for negative values other than
  // EOF.
  if (length == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  return key;
}

}  // namespace

// Turns the flat rows into menus linked by index. `stack` holds the menu in use at each depth.
// Rows A, B, C, D at depths 0, 1, 1, 0 give menu 0 with A and D, menu 1 with B and C, and A's
// submenu set to 1. No rows give a tree with no menus.
MenuTree buildMenu(const TVUMenuItem* rows, std::uint32_t count, MenuOwner owner) {
  MenuTree tree;
  if (rows == nullptr || count == 0) return tree;
  tree.menus.emplace_back();
  std::vector<int> stack{0};
  int lastMenu = -1;  // where the last added item is
  int lastRow = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const TVUMenuItem& row = rows[i];
    // A row deeper than the stack opens one new menu under the last titled row, however many
    // levels it jumps. A first row with a depth above 0 has no row to hang from and stays in the
    // top menu.
    if (stack.size() <= row.depth && lastMenu >= 0) {
      const int made = static_cast<int>(tree.menus.size());
      tree.menus.emplace_back();
      tree.menus[static_cast<std::size_t>(lastMenu)][static_cast<std::size_t>(lastRow)].submenu = made;
      stack.push_back(made);
    }
    while (stack.size() > static_cast<std::size_t>(row.depth) + 1) stack.pop_back();
    // Taken only after a menu may have been added, since growing `tree.menus` can move the vectors
    // and leave an earlier reference dangling.
    std::vector<MenuEntry>& top = tree.menus[static_cast<std::size_t>(stack.back())];
    MenuEntry entry;
    if ((row.flags & TVU_MENU_SEPARATOR) != 0) {
      entry.separator = true;
      top.push_back(entry);
      // lastMenu and lastRow are left alone, so a submenu never hangs from a separator.
      continue;
    }
    const std::string_view text = row.title != nullptr ? row.title : "";
    const std::size_t tab = text.find('\t');
    // Without a tab, `tab` is npos and the whole text is the title. Text after a tab is dropped
    // from the title for both owners, but only a pane view's rows turn it into a key.
    entry.title = std::string(text.substr(0, tab));
    if (owner == MenuOwner::PaneView && tab != std::string_view::npos) entry.key = keyEquivalent(text.substr(tab + 1));
    entry.id = row.id;
    entry.enabled = (row.flags & TVU_MENU_ENABLED) != 0;
    entry.checked = (row.flags & TVU_MENU_CHECKED) != 0;
    entry.acts = (row.flags & TVU_MENU_HEADER) == 0;
    top.push_back(entry);
    lastMenu = stack.back();
    lastRow = static_cast<int>(top.size()) - 1;
  }
  return tree;
}

// With room 100 and both `at` and `flipAt` 90, a size of 30 would end at 120, so it flips to start
// at 60. A size of 95 cannot flip either (90 - 95 is below 0) and starts at 5; a size of 120
// starts at 0 and runs over the far end.
float placeAlong(float at, float flipAt, float size, float room) {
  if (at + size <= room) return std::max(at, 0.0f);
  if (flipAt - size >= 0) return flipAt - size;
  return std::max(room - size, 0.0f);
}

PopupMenu::PopupMenu(MenuTree tree, MenuOwner owner, float x, float y, float width, float height,
                     const TVUPlatform& platform)
    : tree_(std::move(tree)), owner_(owner), platform_(platform), windowWidth_(width), windowHeight_(height) {
  // The painter needs a command buffer, but here it only measures text, so this one is thrown
  // away.
  tvu::CommandBuffer scratch{};
  const tvu::kit::Painter p = tvu::kit::painter(scratch, personTheme(), platform_, tvu::kit::Density::Regular);
  const tvu::kit::Type titleType = tvu::kit::type(tvu::kit::TypeRole::Body, p.density);
  const tvu::kit::Type keysType = tvu::kit::type(tvu::kit::TypeRole::Label, p.density);
  for (const auto& menu : tree_.menus) {
    float widest = kMinimumWidth;
    for (const MenuEntry& entry : menu) {
      if (entry.separator) continue;
      // The row's highlight stands inside the box by kRowInset on each side, and the title inside the row.
      float row = 2 * kRowInset + kTitleInset + std::ceil(p.measure(titleType, entry.title.c_str()).width) +
                  kRightInset;
      if (!entry.key.empty()) row += kKeysGap + std::ceil(p.measure(keysType, entry.key.c_str()).width);
      if (entry.submenu >= 0) row += kChevronRoom;
      widest = std::max(widest, row);
    }
    // One width is stored per menu, in tree order, because boxFor looks it up by menu index. A
    // widest row of 300 in a window 250 wide is cut to 250, but no menu gets narrower than
    // kMinimumWidth, even in a narrower window.
    widths_.push_back(std::min(widest, std::max(width, kMinimumWidth)));
  }
  // With no menus no box opens, so the first press or key reports Dismissed.
  if (tree_.menus.empty()) return;
  Box top = boxFor(0);
  top.x = placeAlong(x, x, top.width, windowWidth_);
  // A menu that does not fit below its point opens above it.
  top.y = placeAlong(y, y, top.height, windowHeight_);
  open_.push_back(top);
}

float PopupMenu::rowHeight(const MenuEntry& entry) const { return entry.separator ? kSeparatorHeight : kRowHeight; }

// Measured from the top of the box. `row` may equal the number of rows, which gives the bottom of
// the last one; boxFor relies on this. For a row, a separator and a row, rowTop of 3 is 5 + 24 + 9
// + 24 = 62, and the box is 67 high.
float PopupMenu::rowTop(int menu, int row) const {
  float top = kPadding;
  const auto& rows = tree_.menus[static_cast<std::size_t>(menu)];
  for (int i = 0; i < row; ++i) top += rowHeight(rows[static_cast<std::size_t>(i)]);
  return top;
}

// Gives only the size and menu; the caller must still place the box.
PopupMenu::Box PopupMenu::boxFor(int menu) const {
  Box box;
  box.menu = menu;
  box.width = widths_[static_cast<std::size_t>(menu)];
  box.height = rowTop(menu, static_cast<int>(tree_.menus[static_cast<std::size_t>(menu)].size())) + kPadding;
  return box;
}

std::optional<std::pair<int, int>> PopupMenu::rowAt(float x, float y) const {
  // Searched from the last opened box back, since a submenu overlaps its parent and is drawn over
  // it.
  for (int b = static_cast<int>(open_.size()) - 1; b >= 0; --b) {
    const Box& box = open_[static_cast<std::size_t>(b)];
    if (!pointIn(box, x, y)) continue;
    const auto& rows = tree_.menus[static_cast<std::size_t>(box.menu)];
    float top = box.y + kPadding;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const float height = rowHeight(rows[static_cast<std::size_t>(r)]);
      if (y >= top && y < top + height) return std::make_pair(b, r);
      top += height;
    }
    // Inside the box but on its padding: row -1 lets press ignore the point instead of dismissing
    // the menu.
    return std::make_pair(b, -1);
  }
  return std::nullopt;
}

// Only ever shrinks the list, so references to the boxes that stay remain valid.
void PopupMenu::closeAfter(int box) { open_.resize(static_cast<std::size_t>(box) + 1); }

void PopupMenu::openSubmenu(int box, int row) {
  // Closing the deeper boxes first keeps one chain of open menus, with at most one submenu per
  // level.
  closeAfter(box);
  const Box& parent = open_[static_cast<std::size_t>(box)];
  const MenuEntry& entry = tree_.menus[static_cast<std::size_t>(parent.menu)][static_cast<std::size_t>(row)];
  if (!opens(entry)) return;
  Box sub = boxFor(entry.submenu);
  // For a parent at 200 and 160 wide in a window of 500, a submenu 160 wide would run from 356 to
  // 516, so it flips to end at 204 and starts at 44. Either way it covers 4 of the parent's edge.
  sub.x = placeAlong(parent.x + parent.width - kSubmenuOverlap, parent.x + kSubmenuOverlap, sub.width, windowWidth_);
  const float rowY = parent.y + rowTop(parent.menu, row);
  // Taking off the padding puts the submenu's first row level with the parent row; when flipped,
  // its last row is level with it instead.
  sub.y = placeAlong(rowY - kPadding, rowY + kRowHeight + kPadding, sub.height, windowHeight_);
  // This can move the boxes in memory, so `parent` and any Box reference a caller holds must not
  // be used afterwards.
  open_.push_back(sub);
}

int PopupMenu::step(const Box& box, int from, int direction) const {
  const auto& rows = tree_.menus[static_cast<std::size_t>(box.menu)];
  const int count = static_cast<int>(rows.size());
  int at = from;
  for (int tries = 0; tries < count; ++tries) {
    // From -1, a step down starts at the first row and a step up at the last; after that it wraps,
    // so with 5 rows, up from 0 gives (0 - 1 + 5) % 5 = 4.
    at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
    const MenuEntry& entry = rows[static_cast<std::size_t>(at)];
    if (!entry.separator && (entry.enabled || opens(entry))) return at;
  }
  // No row can be highlighted, so the highlight stays where it was, including at -1.
  return from;
}

PopupMenu::Outcome PopupMenu::activate(int box, int row) {
  const Box& shown = open_[static_cast<std::size_t>(box)];
  const MenuEntry& entry = tree_.menus[static_cast<std::size_t>(shown.menu)][static_cast<std::size_t>(row)];
  // Tested first, so a row that opens a submenu never reports its own id as chosen.
  if (opens(entry)) {
    openSubmenu(box, row);
    // Indexed again rather than through `shown`, which openSubmenu may have left dangling.
    open_[static_cast<std::size_t>(box)].highlighted = row;
    return {Outcome::Changed, 0};
  }
  // Disabled rows, labels and separators are there to be seen only.
  if (entry.separator || !entry.enabled || !entry.acts) return {};
  return {Outcome::Chosen, entry.id};
}

PopupMenu::Outcome PopupMenu::hover(float x, float y) {
  const auto hit = rowAt(x, y);
  // Leaving the boxes or crossing their padding changes nothing, so submenus stay open while the
  // pointer travels.
  if (!hit.has_value() || hit->second < 0) return {};
  const auto [box, row] = *hit;
  Box& shown = open_[static_cast<std::size_t>(box)];
  const MenuEntry& entry = tree_.menus[static_cast<std::size_t>(shown.menu)][static_cast<std::size_t>(row)];
  if (shown.highlighted == row && static_cast<std::size_t>(box) + 1 == open_.size()) return {};
  const bool opensSubmenu = opens(entry);
  // Resting on the row that opened the submenu keeps it open.
  if (opensSubmenu && shown.highlighted == row && static_cast<std::size_t>(box) + 1 < open_.size()) return {};
  closeAfter(box);
  // Set before openSubmenu, which may move the boxes. Separators and disabled rows clear the
  // highlight, and any submenu of this box has just been closed.
  open_[static_cast<std::size_t>(box)].highlighted = entry.separator || !(entry.enabled || opensSubmenu) ? -1 : row;
  if (opensSubmenu) openSubmenu(box, row);
  return {Outcome::Changed, 0};
}

PopupMenu::Outcome PopupMenu::press(float x, float y) {
  const auto hit = rowAt(x, y);
  if (!hit.has_value()) return {Outcome::Dismissed, 0};
  if (hit->second < 0) return {};
  return activate(hit->first, hit->second);
}

PopupMenu::Outcome PopupMenu::key(SDL_Keycode key) {
  if (open_.empty()) return {Outcome::Dismissed, 0};
  const int last = static_cast<int>(open_.size()) - 1;
  // Keys act on the deepest open menu only.
  Box& box = open_.back();
  switch (key) {
    case SDLK_ESCAPE: return {Outcome::Dismissed, 0};
    case SDLK_UP:
    case SDLK_DOWN: box.highlighted = step(box, box.highlighted, key == SDLK_DOWN ? 1 : -1); return {Outcome::Changed, 0};
    case SDLK_RIGHT: {
      if (box.highlighted < 0) return {};
      const MenuEntry& entry = tree_.menus[static_cast<std::size_t>(box.menu)][static_cast<std::size_t>(box.highlighted)];
      if (!opens(entry)) return {};
      openSubmenu(last, box.highlighted);
      // Fetched afresh because openSubmenu may have moved the boxes and `box` with them. The
      // `opens` check above ensures that the last box is the new one.
      Box& sub = open_.back();
      sub.highlighted = step(sub, -1, 1);
      return {Outcome::Changed, 0};
    }
    case SDLK_LEFT:
      if (last == 0) return {};
      // The parent keeps its highlight on the row that opened the submenu, so Right opens it
      // again.
      open_.pop_back();
      return {Outcome::Changed, 0};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (box.highlighted < 0) return {};
      return activate(last, box.highlighted);
    default: break;
  }
  // SDL's codes for character keys are the characters themselves, so this range keeps plain ASCII
  // and drops arrows and function keys, whose codes are far larger.
  if (owner_ != MenuOwner::PaneView || key <= 0 || key >= 0x80) return {};
  const std::string typed(1, static_cast<char>(std::tolower(static_cast<int>(key))));
  const auto& rows = tree_.menus[static_cast<std::size_t>(box.menu)];
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    // The first row with the key wins, and activate still refuses it when it is disabled.
    if (rows[static_cast<std::size_t>(r)].key == typed) return activate(last, r);
  }
  return {};
}

// Button releases are ignored, so a menu opened on a press does not choose or close when the
// button is let go.
PopupMenu::Outcome PopupMenu::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: return hover(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
    case SDL_MOUSEBUTTONDOWN: return press(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
    case SDL_KEYDOWN: return key(event.key.keysym.sym);
    default: return {};
  }
}

void PopupMenu::draw(OverlayFrame& overlay, float width, float height) {
  tvu::CommandBuffer& cb = overlay.begin(width, height);
  const tvu::kit::Painter p = overlayPainter(overlay, platform_);
  const tvu::Theme& th = *p.theme;
  const tvu::kit::Type titleType = tvu::kit::type(tvu::kit::TypeRole::Body, p.density);
  const tvu::kit::Type keysType = tvu::kit::type(tvu::kit::TypeRole::Label, p.density);
  // Parents are drawn first, so submenus land on top, matching the order in which rowAt searches.
  for (std::size_t b = 0; b < open_.size(); ++b) {
    const Box& box = open_[b];
    const float x1 = box.x + box.width;
    const float y1 = box.y + box.height;
    tvu::kit::floatingShadow(p, box.x, box.y, x1, y1, kBoxRadius);
    cb.rect(box.x, box.y, x1, y1, kBoxRadius, th.overlay);
    cb.stroke(box.x, box.y, x1, y1, kBoxRadius, th.hairline);
    const auto& rows = tree_.menus[static_cast<std::size_t>(box.menu)];
    float top = box.y + kPadding;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const MenuEntry& entry = rows[r];
      const float bottom = top + rowHeight(entry);
      if (entry.separator) {
        // Rounded down so the line fills one whole unit: a separator from 29 to 38 has its middle
        // at 33.5 and is drawn from 33 to 34.
        const float mid = std::floor((top + bottom) / 2);
        cb.rect(box.x + kRowInset + 4, mid, x1 - kRowInset - 4, mid + 1, 0, th.separator);
        top = bottom;
        continue;
      }
      const float rx0 = box.x + kRowInset;
      const float rx1 = x1 - kRowInset;
      const bool lit = static_cast<int>(r) == box.highlighted;
      if (lit) cb.rect(rx0, top, rx1, bottom, kRowRadius, th.accentTint);
      const std::uint32_t titleColour = !entry.acts    ? th.textSecondary
                                        : entry.enabled ? th.text
                                                        : tvu::kit::faded(th.text, tvu::kit::State{0, 0, 0, 1, 0});
      const float cy = (top + bottom) / 2;
      if (entry.checked) {
        tvu::drawGlyph(cb, tvu::Glyph::Check, rx0 + kTitleInset / 2, cy, kCheckSize,
                       entry.enabled ? th.accentInk : titleColour);
      }
      // The title may run up to `right`, which moves left for the key text and the chevron. These
      // are the amounts the constructor added to the row's width.
      float right = rx1 - kRightInset;
      if (!entry.key.empty()) {
        const float keysWidth = std::ceil(p.measure(keysType, entry.key.c_str()).width);
        p.words(right, p.baseline(keysType, top, bottom), keysType, TVU_TEXT_END, entry.key.c_str(),
                entry.enabled ? th.textSecondary : titleColour);
        right -= keysWidth + kKeysGap;
      }
      if (entry.submenu >= 0) {
        tvu::drawGlyph(cb, tvu::Glyph::ChevronRight, rx1 - 8, cy, kChevronSize, th.textSecondary);
        right -= kChevronRoom;
      }
      p.wordsTo(rx0 + kTitleInset, p.baseline(titleType, top, bottom), titleType, entry.title.c_str(), right,
                titleColour);
      top = bottom;
    }
  }
}

}  // namespace tavlo_app
