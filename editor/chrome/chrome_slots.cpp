// Pane slots following the layout: each pane keeps its view while its kind and
// shown file stay; a document view that stops being shown is parked (at most 24,
// the earliest parked going first) and comes back when its file is shown again.
// Reuse compares the file name as well as its 32-bit key, so two names that share
// a key never swap editors.
#include <cstdio>
#include <cstring>

#include "editor/base/kept_bytes.h"
#include "editor/chrome/chrome.h"
#include "editor/project/game_handle.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/view_factory.h"

namespace tvu {
namespace {

// The shown tab's name, or "" when the pane shows none.
const char* shownName(const Pane& pane) {
  const uint32_t t = pane.shownTab();
  return t < pane.tabCount ? pane.tabName(t) : "";
}

void copyName(char (&to)[kRequestNameBytes], const char* name) { std::snprintf(to, sizeof to, "%s", name); }

bool sameFile(uint32_t keyA, const char* nameA, uint32_t keyB, const char* nameB) {
  return keyA == keyB && std::strcmp(nameA, nameB) == 0;
}

}  // namespace

// A code view leaving its pane hands the game the text it shows, unless the
// game holds it already: what the person sees is never newer than the file
// afterwards. It is not written again when it goes for good, since the file
// may have moved on meanwhile. Only a view its host loaded with the file and
// the person edited: one not loaded yet holds no text of the file.
void Chrome::handOverScript(const PaneSlot& slot) {
  if (!game || slot.viewKind != 1) return;
  View& view = *slot.view;
  const PaneServices& services = paneServices();
  const std::string module = services.moduleName(view);
  if ((services.editState(view) & 1) == 0 || module.empty() || (slot.fileKey != 0 && module != slot.fileName)) return;
  game::Session& g = *sessionOf(game);
  const std::string file = g.file(module) ? module : module + ".py";
  const std::vector<uint8_t>* held = g.file(file);
  if (!held) return;
  const std::vector<uint8_t> bytes =
      keptBytes(std::string_view(reinterpret_cast<const char*>(held->data()), held->size()), services.text(view));
  if (bytes == *held) return;
  g.setFile(file, bytes.data(), bytes.size());
  queue(kActionFilesChanged, 0, 0, nullptr, nullptr);
}

// A parked document view about to go hands its document to the game first, so
// no edit is lost to eviction; the host then saves it (action 11). Only files
// whose bytes differ are written, and a file the project no longer has stays gone.
void Chrome::flushEdits(const ParkedView& p) {
  if (!game || p.viewKind == 1) return;
  game::Session& g = *sessionOf(game);
  if (!g.file(p.fileName)) return;
  bool changed = false;
  for (const auto& [name, data] : paneServices().editedDocumentFiles(*p.view, p.fileName)) {
    const std::vector<uint8_t>* held = g.file(name);
    if (held && *held == data) continue;
    g.setFile(name, data.data(), data.size());
    changed = true;
  }
  if (changed) queue(kActionFilesChanged, 0, 0, nullptr, nullptr);
}

TVUViewHandle* Chrome::newHandle(View* view) const { return new TVUViewHandle{view, 0}; }

void Chrome::dressView(View& view, uint32_t paneId) const {
  view.setDark(hostDark);
  view.setTouch(touch);
  view.setHostPlatform(platformKind);
  view.project = const_cast<ProjectSession*>(&session);
  view.paneId = paneId;
  view.inPane = 1;
}

void Chrome::attachToGame(View* view, int32_t viewKind) const {
  if (game && view && showsGame(viewKind)) view->attachGame(sessionOf(game));
}

void Chrome::releaseSlot(PaneSlot& slot) {
  if (!slot.view) return;
  handOverScript(slot);
  if (isDocumentViewKind(slot.viewKind) && slot.fileKey != 0) {
    // Edits a document view has not handed over yet stay with it while parked.
    slot.view->setFocused(false);
    ParkedView p{slot.view, slot.handle, slot.viewKind, slot.fileKey, ++parkSerial, {}};
    copyName(p.fileName, slot.fileName);
    parked.push(p);
    slot.view = nullptr;
    slot.handle = nullptr;
    return;
  }
  destroyView(slot.view, slot.handle);
}

void Chrome::evictParked() {
  while (parked.count > kParkedMax) {
    uint32_t earliest = 0;
    for (uint32_t i = 1; i < parked.count; ++i) {
      if (parked[i].serial < parked[earliest].serial) earliest = i;
    }
    ParkedView& p = parked[earliest];
    flushEdits(p);
    destroyView(p.view, p.handle);
    std::memmove(&parked[earliest], &parked[earliest + 1], sizeof(ParkedView) * (parked.count - earliest - 1));
    parked.count -= 1;
  }
}

void Chrome::syncPanes() {
  const uint32_t paneCount = layout_.paneCount();
  bool changed = slots.count != paneCount;

  // Release pass.
  for (uint32_t i = 0; i < slots.count; ++i) {
    PaneSlot& s = slots[i];
    const Pane* pane = layout_.pane(s.id);
    // A placeholder stands for the view kind it was made for, so it is not made
    // again on every change while the factory still has no such view.
    bool release = pane == nullptr || pane->kind != s.kind || viewKinds[s.kind] != s.madeFor;
    if (!release && isDocumentViewKind(s.viewKind)) {
      const char* name = shownName(*pane);
      release = !sameFile(name[0] ? fileKey(name) : 0, name, s.fileKey, s.fileName);
    }
    if (release) releaseSlot(s);
  }
  evictParked();

  // Build pass.
  Array<PaneSlot> fresh;
  fresh.init(allocator);
  fresh.reserve(paneCount);
  for (uint32_t i = 0; i < paneCount; ++i) {
    const Pane& pane = *layout_.paneAt(i);
    const int32_t v = viewKinds[pane.kind];
    const char* name = shownName(pane);
    const uint32_t key = name[0] ? fileKey(name) : 0;
    const bool noFile = (v == 7 || v == 8) && name[0] == 0;
    PaneSlot slot{};
    slot.id = pane.id;
    slot.kind = pane.kind;
    const int32_t oldIndex = slotOf(pane.id);
    PaneSlot* old = oldIndex >= 0 ? &slots[static_cast<uint32_t>(oldIndex)] : nullptr;
    if (old && old->view) {
      slot = *old;
      old->view = nullptr;
      old->handle = nullptr;
      slot.kind = pane.kind;
      if (oldIndex != static_cast<int32_t>(i)) changed = true;
    } else {
      int32_t take = -1;
      if (isDocumentViewKind(v) && key != 0) {
        for (uint32_t p = parked.count; p-- > 0;) {
          if (parked[p].viewKind == v && sameFile(parked[p].fileKey, parked[p].fileName, key, name)) {
            take = static_cast<int32_t>(p);
            break;
          }
        }
      }
      if (take >= 0) {
        const ParkedView p = parked[static_cast<uint32_t>(take)];
        std::memmove(&parked[static_cast<uint32_t>(take)], &parked[static_cast<uint32_t>(take) + 1],
                     sizeof(ParkedView) * (parked.count - static_cast<uint32_t>(take) - 1));
        parked.count -= 1;
        slot.view = p.view;
        slot.handle = p.handle;
        slot.viewKind = p.viewKind;
        slot.madeFor = p.viewKind;
        dressView(*slot.view, pane.id);
      } else {
        View* view = v >= 0 ? createView(static_cast<uint32_t>(v)) : nullptr;
        if (view) {
          view->init(static_cast<uint32_t>(v), &platform);
          slot.viewKind = v;
        } else {
          view = createPanePlaceholder(pane.kind);
          view->init(kPlaceholderViewKindBase + pane.kind, &platform);
          slot.viewKind = kPlaceholderSlotKind;
        }
        slot.madeFor = v;
        dressView(*view, pane.id);
        slot.view = view;
        slot.handle = newHandle(view);
        attachToGame(view, slot.viewKind);
      }
      if (old && old->kind == pane.kind) {
        std::memcpy(slot.chip, old->chip, sizeof slot.chip);
        std::memcpy(slot.changed, old->changed, sizeof slot.changed);
      }
      changed = true;
    }
    slot.fileKey = key;
    copyName(slot.fileName, name);
    if (slot.view->emptyPane != static_cast<uint8_t>(noFile)) {
      slot.view->emptyPane = noFile;
      slot.view->markLayout();
    }
    if (slot.viewKind == 7) paneServices().spriteSetFile(*slot.view, noFile ? "" : name);
    fresh.push(slot);
  }
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].view) destroyView(slots[i].view, slots[i].handle);
  }
  slots.destroy();
  slots = fresh;

  if (compactPane == 0 || slotOf(compactPane) < 0) compactPane = layout_.focused;
  if (pressSlot >= static_cast<int32_t>(slots.count)) pressSlot = -1;
  hoverSlot = -1;
  if (changed) queue(kActionPanesChanged, 0, 0, nullptr, nullptr);
}

}  // namespace tvu
