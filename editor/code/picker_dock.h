// tvu::code::PickerDock (view kind 10): where a code view's colour or tile
// picker shows while the on-screen keyboard is up, beside the code rather than
// over it. It keeps no picker state: it lays out and draws whichever picker
// its code view has open, routes events to it, and builds a frame only when
// what it shows (its frame key) moved. Made by the code view, never by the
// view factory; it lives as long as its code view (the host's handle box for
// it is the window's, which never owns it). Main thread only.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/kit/view.h"

namespace tvu::code {

class CodeView;

inline constexpr uint32_t kPickerDockKind = 10;

class PickerDock : public View {
 public:
  explicit PickerDock(CodeView* owner);

  // Mirrors the owner's appearance and marks a new layout when the key moved; the key.
  uint64_t follow();

  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t flags) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;

  CodeView* owner;  // not owned
  uint64_t built_key = ~0ull;
  uint64_t current_key = ~0ull;
};

}  // namespace tvu::code
