// tvu::Workspaces: the four workspaces (code, pixel art, sound, debug) of a
// project window, each with a preset per device class (desktop, tablet held
// landscape or portrait); what each stands for (the preset, or what the person
// saved over it) and the arrangement last in use there, with the two JSON texts
// that keep them: one for the preferences, one per project.
#pragma once

#include <cstdint>

#include "editor/window/layout.h"

namespace tvu {

inline constexpr uint32_t kWorkspaceCount = 4;
inline constexpr uint32_t kDeviceCount = 3;
inline constexpr uint32_t kWorkspacesVersion = 1;

inline constexpr uint32_t kWorkspaceCode = 0;
inline constexpr uint32_t kWorkspacePixelArt = 1;
inline constexpr uint32_t kWorkspaceSound = 2;
inline constexpr uint32_t kWorkspaceDebug = 3;
inline constexpr uint32_t kDeviceDesktop = 0;
inline constexpr uint32_t kDeviceTabletLandscape = 1;
inline constexpr uint32_t kDeviceTabletPortrait = 2;

// The localised display name; "" above 3.
const char* workspaceName(uint32_t workspace);
const char* workspaceKey(uint32_t workspace);
const char* deviceKey(uint32_t device);
int workspaceByKey(const char* key);
int deviceByKey(const char* key);
// Clears the layout and builds the preset; a workspace above 3 is code, a device above 2 tablet-portrait.
void workspacePreset(uint32_t workspace, uint32_t device, Layout& layout);

struct Workspaces {
  Allocator* allocator;  // of all its Layouts
  uint32_t workspace;    // the current workspace, 0 to 3
  uint32_t device;       // the current device class, 0 to 2
  Layout saved[kDeviceCount][kWorkspaceCount];  // what each workspace stands for
  uint8_t savedFlags[kDeviceCount][kWorkspaceCount];  // 1: the person saved it over the preset
  Layout kept[kDeviceCount][kWorkspaceCount];   // the arrangement last in use
  uint8_t keptFlags[kDeviceCount][kWorkspaceCount];   // 1: kept holds one

  void init(Allocator* allocator);
  void destroy();
  // The kept arrangement on the current device when there is one, else the saved; above 3 counts as 0.
  void layoutFor(uint32_t workspace, Layout& out) const;
  void keep(const Layout& layout);
  // Whether the layout's shape is no longer what the current workspace stands for.
  bool changed(const Layout& layout) const;
  void update(const Layout& layout);
  // The saved arrangement in place of the layout, keeping the main pane's tabs; also kept.
  void reset(Layout& layout);

  void encodeProject(Array<char>& out) const;
  bool decodeProject(const char* text, uint32_t length);
  void encodePreferences(Array<char>& out) const;
  bool decodePreferences(const char* text, uint32_t length);
};

// The object of device keys holding workspace keys holding layouts, for the flagged slots.
void encodeLayouts(Array<char>& out, const Layout (&layouts)[kDeviceCount][kWorkspaceCount],
                   const uint8_t (&flags)[kDeviceCount][kWorkspaceCount]);
// All or nothing: on success every flag becomes what was read and each slot read takes its layout.
bool decodeLayouts(Allocator* allocator, const JsonValue* value, Layout (&layouts)[kDeviceCount][kWorkspaceCount],
                   uint8_t (&flags)[kDeviceCount][kWorkspaceCount]);

}  // namespace tvu
