// tvu::PanePlaceholder: what a pane without a view shows, its glyph and name centred.
#pragma once

#include <cstdint>

#include "editor/kit/view.h"

namespace tvu {

class PanePlaceholder : public View {
 public:
  explicit PanePlaceholder(uint32_t kind) : paneKind(kind) {}

  void build(double now) override;
  const char* accessName() const override;

  uint32_t paneKind;
};

}  // namespace tvu
