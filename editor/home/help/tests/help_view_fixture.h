// What the help view's tests share: a small help tree in the process-wide
// library, a help view measured at the kit's fixed metrics (7 points a byte),
// and reading back targets and the texts of its ops.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/home/help/help_view.h"
#include "editor/home/library/help_library.h"
#include "editor/picture/png_codec.h"

namespace tvu_help_test {

inline void setHelp(std::string_view path, std::string_view text) {
  tvu::help::library().setFile(path, text.data(), text.size());
}

// A paragraph long enough that a page of many of them scrolls well past any heading.
inline std::string filler(int paragraphs) {
  std::string text;
  for (int i = 0; i < paragraphs; ++i) text += "Words to scroll past, paragraph " + std::to_string(i) + ".\n\n";
  return text;
}

// Two guide pages and a world module page with spawn and destroy far apart.
inline void loadFixtureHelp() {
  tvu::help::library().clear();
  tvu::help::library().setLocale("en");
  setHelp("help-toc.json", R"({"docs": [{"title": "Getting Started", "pages": [{"slug": "start"}, {"slug": "sprites"}]}],
    "reference": [{"title": "Tavlo Modules", "items": [{"slug": "tavlo/world", "title": "world"}]}]})");
  setHelp("en/docs/start.md", "---\ntitle: Start\n---\n# Start\n\nSee [spawning](/reference/tavlo/world#spawn), "
                              "[mail us](mailto:a@b.c) or [the site](https://example.com).\n\n" + filler(40));
  setHelp("en/docs/sprites.md", "---\ntitle: Sprites & Animation\n---\n# Sprites\n\nSprites move.\n");
  setHelp("en/reference/tavlo/world.md", "---\ntitle: world\n---\n# world\n\n" + filler(10) + "## spawn\n\n" +
                                             filler(30) + "## destroy\n\nRemoves one.\n\n" + filler(40));
}

class HelpViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvu::l10nSetLocale(0);
    loadFixtureHelp();
    const TVUPlatform platform{nullptr, nullptr};
    view.init(TVU_VIEW_HELP, &platform);
    open(400, 400);
  }
  void TearDown() override { tvu::help::library().clear(); }

  // The view at a new size, laid out.
  void open(float width, float height) {
    view.setSize(width, height);
    view.buildFrame(0);
  }
  void frame() { view.buildFrame(0); }
  const tvu::Target* target(const char* name) {
    view.ensureLayout();
    const int32_t at = view.targets.find(tvu::targetId(name));
    return at < 0 ? nullptr : &view.targets.targets[at];
  }
  const tvu::Target* labelled(std::string_view label) {
    view.ensureLayout();
    for (uint32_t i = 0; i < view.targets.count; ++i) {
      if (label == view.targets.text(view.targets.targets[i].label)) return &view.targets.targets[i];
    }
    return nullptr;
  }
  bool press(const char* name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    const tvu::Target copy = *t;
    return view.activate(copy, tvu::kActionPress);
  }
  // The texts of the text ops, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const tvu::help::HelpView::Op& op : view.ops) {
      if (op.shape == tvu::help::HelpView::Shape::Text) out.push_back(view.textPool.substr(op.textOffset, op.textLength));
    }
    return out;
  }
  const tvu::help::HelpView::Op* textOp(std::string_view text) const {
    for (const tvu::help::HelpView::Op& op : view.ops) {
      if (op.shape == tvu::help::HelpView::Shape::Text &&
          std::string_view(view.textPool).substr(op.textOffset, op.textLength) == text) {
        return &op;
      }
    }
    return nullptr;
  }

  tvu::help::HelpView view;
};

// A PNG of the size, every pixel opaque.
inline std::string pngOf(int32_t width, int32_t height) {
  const std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), 0x336699FFu);
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), width, height);
  return std::string(png.begin(), png.end());
}

}  // namespace tvu_help_test
