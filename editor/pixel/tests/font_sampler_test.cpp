// The code view's font samples drawn by the font document: a project's font
// and the built-in one, in the call's colour, as the popup's font rows show them.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_raster.h"
#include "editor/pixel/font_sampler.h"
#include "editor/project/game_session.h"

namespace tvu::font {
namespace {

class FontSampler : public ::testing::Test {
 protected:
  game::Session session;
  code::CodeView view;
  const uint8_t* json = nullptr;
  const uint8_t* png = nullptr;
  uint32_t jsonSize = 0, pngSize = 0;

  FontSampler() {
    registerFontSampler();
    // The project's "pixel" font is a copy of the built-in one.
    game::Session::defaultFont(&json, &jsonSize, &png, &pngSize);
    session.setFile("pixel.font.json", json, jsonSize);
    session.setFile("pixel.font.png", png, pngSize);
    const TVUPlatform fixed{nullptr, nullptr};
    view.init(code::kCodeViewKind, &fixed);
    view.setSize(800, 600);
    view.attachGame(&session);
  }
  ~FontSampler() override { code::setFontSampler(nullptr); }

  // The width the font editor draws `text` at.
  int32_t drawnWidth(const char* text) {
    FontDoc doc;
    EXPECT_TRUE(doc.load(reinterpret_cast<const char*>(json), jsonSize, png, pngSize, nullptr, 0, nullptr));
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    return drawText(doc.state, text, &pixels, &w, &h);
  }
};

TEST_F(FontSampler, TheFontRowOfATextCallSamplesItsContentInItsColour) {
  view.set_text("t = Text(\"Hello\", color=(1, 0, 0), font=\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  const auto& rows = view.completion_items;
  const auto row = std::find_if(rows.begin(), rows.end(), [](const code::CompletionItem& r) { return r.label == "\"pixel\""; });
  ASSERT_NE(row, rows.end());
  const assets::Asset* font = view.completion_asset(static_cast<size_t>(row - rows.begin()));
  ASSERT_NE(font, nullptr);

  int32_t w = 0, h = 0;
  const uint32_t id = view.asset_text_picture(*font, view.preview_text, &w, &h);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(w, drawnWidth("Hello"));
  EXPECT_GT(h, 0);
  const TVUPixels* p = view.pixels(id);
  ASSERT_NE(p, nullptr);
  const std::vector<uint32_t> ink(p->rgba, p->rgba + size_t(w) * size_t(h));
  EXPECT_TRUE(std::all_of(ink.begin(), ink.end(), [](uint32_t c) { return (c & 0xFFFFFF00u) == 0xFF000000u; }));
  EXPECT_NE(std::find(ink.begin(), ink.end(), 0xFF0000FFu), ink.end()) << "the glyphs are opaque red";

  // Without content or colour: the font's own name in the text colour.
  view.set_text("t = Text(font=\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  EXPECT_TRUE(view.preview_text.empty());
  const uint32_t plain = view.asset_text_picture(*font, font->name, &w, &h);
  ASSERT_NE(plain, 0u);
  EXPECT_EQ(w, drawnWidth("pixel"));
  const TVUPixels* q = view.pixels(plain);
  const std::vector<uint32_t> text(q->rgba, q->rgba + size_t(w) * size_t(h));
  EXPECT_NE(std::find(text.begin(), text.end(), view.theme->text | 0xFFu), text.end());

  const assets::Asset* builtIn = view.assets.find(assets::Kind::Font, "_default");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_NE(view.asset_text_picture(*builtIn, "_default", &w, &h), 0u);
  EXPECT_EQ(w, drawnWidth("_default"));
}

TEST_F(FontSampler, AFontThatDoesNotLoadGivesNoSample) {
  session.setFile("broken.font.json", reinterpret_cast<const uint8_t*>("[1]"), 3);
  session.setFile("broken.font.png", png, pngSize);
  view.step_assets();
  const assets::Asset* broken = view.assets.find(assets::Kind::Font, "broken");
  ASSERT_NE(broken, nullptr);
  int32_t w = -1, h = -1;
  EXPECT_EQ(view.asset_text_picture(*broken, "Hello", &w, &h), 0u);
  EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace tvu::font
