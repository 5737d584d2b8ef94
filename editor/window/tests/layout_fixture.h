// A Layout under test with its JSON text at hand, freed after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/window/layout.h"

namespace tvu {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { layout.init(nullptr); }
  void TearDown() override { layout.destroy(); }

  std::string json() const { return jsonOf(layout); }
  static std::string jsonOf(const Layout& l) {
    Array<char> out;
    out.init(nullptr);
    l.encode(out);
    std::string text(out.data, out.count);
    out.destroy();
    return text;
  }
  bool read(const std::string& text) { return layout.decode(text.data(), static_cast<uint32_t>(text.size())); }
  // Panes in order as "kind#id", with "*" after the main pane.
  std::string panes() const {
    std::string out;
    for (uint32_t i = 0; const Pane* p = layout.paneAt(i); ++i)
      out += (i ? " " : "") + std::to_string(p->kind) + "#" + std::to_string(p->id) + (p->main ? "*" : "");
    return out;
  }

  Layout layout;
};

}  // namespace tvu
