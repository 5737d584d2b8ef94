// The workspaces' arrangements per device class, and their two JSON texts.
#include <cstring>

#include "editor/window/workspaces.h"
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/base/json_writers.h"

namespace tvu {
namespace {

// The order in which a device's workspaces are written: their keys sorted.
constexpr uint32_t kWrittenOrder[kWorkspaceCount] = {kWorkspaceCode, kWorkspaceDebug, kWorkspacePixelArt,
                                                     kWorkspaceSound};

using LayoutGrid = Layout[kDeviceCount][kWorkspaceCount];
using FlagGrid = uint8_t[kDeviceCount][kWorkspaceCount];

// False when the version is absent or is not a JSON number, so a quoted "1" does not pass. The
// document must be non-null; callers check that first.
bool versionIs(const JsonValue* document, uint32_t version) {
  const JsonValue* value = document->get("version");
  return value && value->type == JsonType::Number && value->number == version;
}

}  // namespace

void encodeLayouts(Array<char>& out, const LayoutGrid& layouts, const FlagGrid& flags) {
  out.push('{');
  bool firstDevice = true;
  for (uint32_t d = 0; d < kDeviceCount; ++d) {
    bool any = false;
    // Looks ahead for a flagged slot, because the device key has to be written before its
    // workspaces. A device with none is left out entirely.
    for (uint32_t w = 0; w < kWorkspaceCount; ++w) any = any || flags[d][w];
    if (!any) continue;
    jsonKey(out, deviceKey(d), firstDevice);
    // Tracked apart from d, since the first device written need not be device 0.
    firstDevice = false;
    out.push('{');
    bool firstWorkspace = true;
    // Walks the sorted order, not the index order, so debug comes before pixel-art. The device
    // keys are already sorted by index.
    for (uint32_t w : kWrittenOrder) {
      if (!flags[d][w]) continue;
      jsonKey(out, workspaceKey(w), firstWorkspace);
      firstWorkspace = false;
      layouts[d][w].encode(out);
    }
    out.push('}');
  }
  out.push('}');
  jsonEnd(out);
}

bool decodeLayouts(Allocator* allocator, const JsonValue* value, LayoutGrid& layouts, FlagGrid& flags) {
  if (!value || value->type != JsonType::Object) return false;
  // Everything is read into this scratch grid first, so a bad entry late in the text leaves the
  // caller's layouts and flags as they were.
  Layout read[kDeviceCount][kWorkspaceCount];
  uint8_t readFlags[kDeviceCount][kWorkspaceCount] = {};
  for (auto& row : read)
    for (Layout& each : row) each = Layout{allocator ? allocator : defaultAllocator(), nullptr, 0, 0, 1};
  bool ok = true;
  for (const JsonValue* device = value->first; device && ok; device = device->next) {
    const int d = deviceByKey(device->name);
    if (d < 0 || device->type != JsonType::Object) {
      ok = false;
      break;
    }
    for (const JsonValue* workspace = device->first; workspace && ok; workspace = workspace->next) {
      const int w = workspaceByKey(workspace->name);
      // The order of the tests matters: w must be known to be non-negative before it indexes, and
      // the flag is tested before decoding so that a repeated workspace fails instead of
      // overwriting the first. A device key that appears twice is accepted as long as its
      // workspaces do not repeat.
      ok = w >= 0 && !readFlags[d][w] && read[d][w].decodeValue(workspace);
      if (ok) readFlags[d][w] = 1;
    }
  }
  if (ok) {
    for (uint32_t d = 0; d < kDeviceCount; ++d)
      for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
        // A slot absent from the text gets flag 0 but keeps its old layout, so callers must go by
        // the flag or refill the slot. An empty object therefore succeeds and clears every flag.
        flags[d][w] = readFlags[d][w];
        if (readFlags[d][w]) layouts[d][w].copyFrom(read[d][w]);
      }
  }
  // Runs after success and failure alike, as the scratch layouts belong to this function.
  for (auto& row : read)
    for (Layout& each : row) each.destroy();
  return ok;
}

// Each saved slot starts as its preset with flag 0, so it is usable at once but is not written to
// the preferences. The kept slots are only initialised, and layoutFor passes over them until keep
// sets their flag.
void Workspaces::init(Allocator* from) {
  allocator = from ? from : defaultAllocator();
  workspace = kWorkspaceCode;
  device = kDeviceDesktop;
  for (uint32_t d = 0; d < kDeviceCount; ++d)
    for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
      saved[d][w].init(allocator);
      workspacePreset(w, d, saved[d][w]);
      kept[d][w].init(allocator);
      savedFlags[d][w] = 0;
      keptFlags[d][w] = 0;
    }
}

void Workspaces::destroy() {
  for (uint32_t d = 0; d < kDeviceCount; ++d)
    for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
      saved[d][w].destroy();
      kept[d][w].destroy();
    }
}

void Workspaces::layoutFor(uint32_t which, Layout& out) const {
  if (which >= kWorkspaceCount) which = kWorkspaceCode;
  out.copyFrom(keptFlags[device][which] ? kept[device][which] : saved[device][which]);
}

// Stores under the current device and workspace, so call it before changing either, or the
// arrangement lands in the wrong slot.
void Workspaces::keep(const Layout& layout) {
  kept[device][workspace].copyFrom(layout);
  keptFlags[device][workspace] = 1;
}

// Compares with the saved arrangement, not the kept one, so small drags add up across calls until
// they pass the tolerance.
bool Workspaces::changed(const Layout& layout) const {
  constexpr double kShapeTolerance = 0.02;  // divider drags this small do not count as a new arrangement
  return !layout.sameShape(saved[device][workspace], kShapeTolerance);
}

// The flag makes encodePreferences write this slot. The kept arrangement is not touched, and
// layoutFor still prefers it.
void Workspaces::update(const Layout& layout) {
  saved[device][workspace].copyFrom(layout);
  savedFlags[device][workspace] = 1;
}

void Workspaces::reset(Layout& layout) {
  // Tabs are added to a copy, so the saved arrangement does not pick up this project's documents.
  Layout fresh;
  fresh.init(allocator);
  fresh.copyFrom(saved[device][workspace]);
  const Pane* oldMain = layout.mainPane();
  Pane* newMain = fresh.mainPane();
  if (oldMain && oldMain->tabCount > 0 && newMain) {
    const uint32_t id = newMain->id;
    for (uint32_t i = 0; i < oldMain->tabCount; ++i) fresh.addTab(id, oldMain->tabName(i));
    fresh.chooseTab(id, oldMain->tab);
  }
  // Only now may the layout be overwritten: oldMain points into it and was read by the loop above.
  layout.copyFrom(fresh);
  fresh.destroy();
  keep(layout);
}

// The device class is not part of the text. The literal version has to change together with
// kWorkspacesVersion, or decodeProject will refuse what this writes.
void Workspaces::encodeProject(Array<char>& out) const {
  out.push('{');
  jsonKey(out, "layouts", true);
  encodeLayouts(out, kept, keptFlags);
  jsonKey(out, "version", false);
  jsonRaw(out, "1");
  jsonKey(out, "workspace", false);
  jsonString(out, workspaceKey(workspace));
  out.push('}');
  jsonEnd(out);
}

bool Workspaces::decodeProject(const char* text, uint32_t length) {
  Arena arena;
  arena.init(kLayoutArenaBlockBytes);
  const JsonValue* document = jsonParse(text, length, &arena);
  bool ok = document && document->type == JsonType::Object && versionIs(document, kWorkspacesVersion);
  const JsonValue* which = ok ? document->get("workspace") : nullptr;
  const int read = which && which->type == JsonType::String ? workspaceByKey(which->text) : -1;
  // The workspace key is checked before the layouts are decoded, because decodeLayouts changes
  // kept when it succeeds. An unknown workspace thus leaves the object unchanged.
  ok = ok && read >= 0 && decodeLayouts(allocator, document->get("layouts"), kept, keptFlags);
  if (ok) workspace = static_cast<uint32_t>(read);
  // The parsed tree lives in the arena, so this follows the last use of document and which.
  arena.destroy();
  return ok;
}

// Writes only slots saved over their preset; the others are rebuilt from workspacePreset on
// reading.
void Workspaces::encodePreferences(Array<char>& out) const {
  out.push('{');
  jsonKey(out, "version", true);
  jsonRaw(out, "1");
  jsonKey(out, "workspaces", false);
  encodeLayouts(out, saved, savedFlags);
  out.push('}');
  jsonEnd(out);
}

bool Workspaces::decodePreferences(const char* text, uint32_t length) {
  Arena arena;
  arena.init(kLayoutArenaBlockBytes);
  const JsonValue* document = jsonParse(text, length, &arena);
  uint8_t flags[kDeviceCount][kWorkspaceCount] = {};
  const bool ok = document && document->type == JsonType::Object && versionIs(document, kWorkspacesVersion) &&
                  decodeLayouts(allocator, document->get("workspaces"), saved, flags);
  if (ok) {
    for (uint32_t d = 0; d < kDeviceCount; ++d)
      for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
        // decodeLayouts leaves unread slots alone, so an earlier saved arrangement would otherwise
        // survive with its flag at 0. A text holding only desktop code resets the other 11 slots.
        if (!flags[d][w]) workspacePreset(w, d, saved[d][w]);
        savedFlags[d][w] = flags[d][w];
      }
  }
  arena.destroy();
  return ok;
}

}  // namespace tvu
