// The View's requests for platform widgets (a menu, a text field, opening a
// thing), each under a new serial, and the host's answers to them. Texts are
// copied, so callers may pass temporaries; an answer to a request that a newer
// one replaced is dropped.
#include <cstring>

#include "editor/kit/view.h"

namespace tvu {

void View::requestMenu(const TVUMenuItem* rows, uint32_t count, float x, float y) {
  // All titles are reserved at once so the row pointers into the pool stay valid.
  uint64_t bytes = 0;
  for (uint32_t i = 0; i < count; ++i) bytes += (rows[i].title ? std::strlen(rows[i].title) : 0) + 1;
  menuTitles.count = 0;
  menuTitles.reserve(bytes ? bytes : 1);
  menuRows.count = 0;
  menuRows.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    TVUMenuItem row = rows[i];
    const char* title = row.title ? row.title : "";
    row.title = menuTitles.data + menuTitles.count;
    menuTitles.append(title, static_cast<uint32_t>(std::strlen(title) + 1));
    menuRows.push(row);
  }
  menuPoint[0] = x;
  menuPoint[1] = y;
  menuSerial = ++requestSerial;
  dirty = 1;
}

void View::requestField(const float rect[4], const char* text, const char* label, uint32_t flags, bool scrolls) {
  std::memcpy(fieldRect, rect, sizeof fieldRect);
  if (scrolls) {  // kept in content coordinates so the field stays on its content
    fieldRect[1] += scrollY;
    fieldRect[3] += scrollY;
  }
  fieldScrolls = scrolls;
  fieldText.assign(text);
  fieldLabel.assign(label);
  fieldFlags = flags;
  fieldSerial = ++requestSerial;
  dirty = 1;
}

void View::requestOpen(uint32_t openWhat, const char* name, const char* target) {
  openKind = openWhat;
  openName.assign(name);
  openTarget.assign(target);
  openSerial = ++requestSerial;
  dirty = 1;
}

void View::menuSelect(uint32_t serial, uint32_t item) {
  if (serial == 0 || serial != menuSerial) return;
  menuSerial = 0;
  menuChosen(item);
  dirty = 1;
}

void View::fieldEnd(uint32_t serial, const char* text, uint32_t how) {
  if (serial == 0 || serial != fieldSerial) return;
  fieldSerial = 0;
  fieldEnded(text ? text : "", how);
  dirty = 1;
}

}  // namespace tvu
