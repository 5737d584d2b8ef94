// tvu::Target and tvu::Targets: every interactive or readable element a view
// lays out, with its id, role, label, value and actions. One list serves
// pointer hit-testing, keyboard focus, drawing states and the accessibility
// tree; `grow` gives small targets invisible margins up to a minimum size.
#pragma once

#include <cstdint>

#include "editor/base/allocator.h"
#include "editor/base/array.h"
#include "editor/kit/rect.h"

namespace tvu {

// Accessibility roles.
enum TargetRole : uint32_t {
  kRoleNone = 0,
  kRoleWindow = 1,
  kRoleGroup = 2,
  kRoleTitleBar = 3,
  kRoleButton = 4,
  kRoleMenuBar = 5,
  kRoleMenu = 6,
  kRoleMenuItem = 7,
  kRoleCheckbox = 8,
  kRoleRadio = 9,
  kRoleTextField = 10,  // also shows the text cursor when hovered
  kRoleTab = 11,
  kRoleList = 12,
  kRoleListItem = 13,
  kRoleDocument = 14,
  kRoleDialog = 15,
  kRoleText = 16,
  kRoleHeading = 17,
  kRoleLink = 18,
  kRoleSlider = 19
};

// Target flags. Bits 3 and 4 mean nothing here and pass into the accessibility state.
enum TargetFlag : uint32_t {
  kTargetDisabled = 1,
  kTargetTogglePresses = 2,  // the toggle action performs a press
  kTargetChecked = 4,
  kTargetSelected = 0x40,
  kTargetModal = 0x80  // a menu or popover is shown
};

// Actions a target accepts (shared with the accessibility nodes).
enum TargetAction : uint32_t {
  kActionPress = 1,
  kActionToggle = 2,
  kActionFocus = 4,
  kActionShowMenu = 8,
  kActionIncrement = 0x20,
  kActionDecrement = 0x40,
  kActionShow = 0x80  // scroll into view: only ever added to nodes, never stored in a target
};

struct Target {
  uint32_t id;        // targetId of the name
  int32_t parent;     // index of the containing target in the same list, -1 for none
  uint32_t role;      // TargetRole
  uint32_t flags;     // TargetFlag bits
  uint32_t actions;   // TargetAction bits; 0 hides the target from hit-testing (text, headings)
  float x0, y0, x1, y1;  // content coordinates when `scrolls`, else view coordinates
  uint32_t name;      // pool offset of the dotted name
  uint32_t label;     // pool offset of the accessible label
  uint32_t value;     // pool offset of the accessible value (0: empty)
  uint32_t layer;     // id of the retained layer the target is drawn in
  uint32_t data[2];   // the owning view's own words
  uint8_t scrolls;    // 1: moves with the view's vertical scroll
  uint8_t leading;    // 1: read before its siblings
  uint8_t across;     // 1: the hit rectangle is limited horizontally to [acrossFrom, acrossTo]
  float pad[4];       // hit margins left, top, right, bottom, computed by grow
  float range[4];     // minimum, maximum, current, step of a slider-like value
  float acrossFrom;
  float acrossTo;
};

// The id of a dotted name: 64-bit FNV-1a of the name and its NUL, high and low
// halves XORed; never 0, so 0 can mean "no target". Ids survive every rebuild.
uint32_t targetId(const char* name);

// The word the accessibility text prints for a role ("button", "text-field"...):
// empty for role 0 and "?" past the table.
const char* roleWord(uint32_t role);

struct Targets {
  Target* targets = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  Allocator* allocator = nullptr;
  Array<char> pool;      // NUL-terminated names, labels and values; offset 0 is the empty text
  float minSize = 24;    // 44 while the view is used by touch
  float viewWidth = 0;   // the view's size
  float viewHeight = 0;
  float bandTop = -1e9f;     // the vertical range of the view in which scrolling targets
  float bandBottom = 1e9f;   // can be seen and hit (narrowed under a fixed header)
  mutable uint64_t growHash = 0;  // key of the last grow; 0 forces the next one

  // A null allocator is the process default. Leaves an empty list whose pool holds one NUL.
  void init(Allocator* from);
  void destroy();
  // Count 0, the pool back to its single NUL, growHash 0.
  void clear();

  // Appends a NUL-terminated copy to the pool; null or empty gives offset 0.
  uint32_t string(const char* text);
  // Appends a target (flags 0, empty value, scrolls 1, no pads) and returns its index.
  int32_t add(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
              float y1, uint32_t actions);
  void setValue(int32_t index, const char* text);
  void showAcross(int32_t index, float from, float to);
  void setRange(int32_t index, float minimum, float maximum, float current, float step);
  // The first target with the id, or -1.
  int32_t find(uint32_t id) const;
  const char* text(uint32_t offset) const { return pool.data + offset; }

  // The target under a point of the view, or -1: the exact pass from the top,
  // then (slop > 0) the nearest centre within the hit rectangles widened by slop.
  int32_t hitAt(float x, float y, float scrollY, float slop) const;
  // Computes the hit margins; does nothing when no input changed since the last call.
  void grow() const;

  // The target's edges widened by its pads, limited to its across range.
  Rect hitRect(const Target& target) const;
  // The target's own rectangle in view coordinates.
  Rect viewRect(const Target& target, float scrollY) const;
  // The hit rectangle in view coordinates, cut to the band for scrolling targets;
  // *clipped (when asked) tells whether the target is partly hidden.
  Rect accessRect(const Target& target, float scrollY, bool* clipped) const;
};

}  // namespace tvu
