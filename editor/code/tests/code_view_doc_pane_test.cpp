// The completion popup's documentation pane and reference link, and the popup's asset rows.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/code/tests/help_fixture.h"

namespace tvu::code::test {
namespace {

// Fixture for the pane beside the popup. It loads a small help library, which reference links are
// looked up in, and installs single rows by hand so that each test controls the kind, signature
// and doc.
class DocPaneTest : public CodeViewTest {
 protected:
  DocPaneTest() {
    view.setFocused(true);
    load_fixture_library();
  }
  // The library is reached through a global accessor and outlives the view, so it is emptied here
  // to keep its pages out of other tests.
  ~DocPaneTest() override { help::library().clear(); }

  // One row at the end of `text`, installed with the context found there.
  void one_row(std::string_view text, CompletionKind kind, std::string label, std::string detail = "",
               std::string doc = "") {
    view.set_text(text);
    view.editor.move_doc_end(false);
    // The context must be taken after the caret has moved. It records the receiver's type, which
    // the reference lookup needs along with the row's label.
    view.completion_context = completion_context(view.editor, view.editor.caret);
    CompletionItem row;
    row.label = row.insert = std::move(label);
    row.kind = kind;
    row.detail = std::move(detail);
    row.doc = std::move(doc);
    view.install_completions({row});
  }
};

TEST_F(DocPaneTest, AMemberRowLinksToItsReferencePage) {
  one_row("world.spa", CompletionKind::function, "spawn", "spawn(name=None, **components)", "Makes an entity.");
  ASSERT_EQ(view.completion_context.type, "World");
  // The page comes from the receiver's type, and the anchor joins type and member: World and spawn
  // give "worldspawn".
  EXPECT_EQ(view.completion_reference(), "reference/tavlo/world#worldspawn");
  const Box popup = view.completion_rect();
  const Box pane = view.completion_doc_rect();
  // With room on the right, the pane stands 4 from the popup, and their tops line up.
  EXPECT_FLOAT_EQ(pane.x, popup.x + popup.w + 4);
  EXPECT_FLOAT_EQ(pane.y, popup.y);
  EXPECT_FLOAT_EQ(pane.h, 62 + 24);
  const Box link = view.completion_reference_rect();
  EXPECT_FLOAT_EQ(link.y + link.h, pane.y + pane.h - 2);
  ASSERT_TRUE(has_target("code.completion.reference"));

  const auto layers = frame(1);
  const auto texts = find_layer(layers, kLayerCards)->texts();
  for (const char* shown : {"spawn(name=None, **components)", "Makes an entity.", "Reference \u203A"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }

  // The row stays installed while the library is emptied and reloaded. The link must vanish and
  // come back, so an earlier answer can't be kept across a change of the help.
  help::library().clear();
  EXPECT_EQ(view.completion_reference(), "") << "looked up again when the help changes";
  load_fixture_library();
  ASSERT_TRUE(has_target("code.completion.reference"));

  TVUEvent press{};
  press.kind = TVU_EVENT_PRESS;
  press.x = link.x + 4;
  // Aims at the link's middle using the box measured earlier; the reloaded pages are the same, so
  // the link is expected in the same place.
  press.y = link.y + link.h / 2;
  press.clicks = 1;
  view.handleEvent(press);
  press.kind = TVU_EVENT_RELEASE;
  view.handleEvent(press);
  // The view doesn't open the page itself but leaves a request in openKind and openName. Kind 3
  // goes with a reference page.
  EXPECT_EQ(view.openKind, 3u);
  EXPECT_EQ(std::string(view.openName.data), "reference/tavlo/world#worldspawn");
  EXPECT_FALSE(view.completions_shown());
}

TEST_F(DocPaneTest, OnlyDocumentedKindsCarryAReference) {
  for (CompletionKind kind :
       {CompletionKind::keyword, CompletionKind::variable, CompletionKind::value, CompletionKind::argument}) {
    // The text and label are those that produced a link for a function, so the kind alone makes
    // the difference. With no detail or doc either, the pane has height 0.
    one_row("world.spa", kind, "spawn");
    EXPECT_EQ(view.completion_reference(), "");
    EXPECT_FALSE(has_target("code.completion.reference"));
    EXPECT_EQ(view.completion_doc_rect().h, 0) << "nothing to show";
  }
  one_row("world.spa", CompletionKind::function, "spawn", "spawn()");
  // Clearing the type by hand takes away half of the lookup. The pane still shows the signature,
  // 40 high, but has no link, and opening it reports false.
  view.completion_context.type.clear();
  EXPECT_EQ(view.completion_reference(), "") << "a receiver of unknown type";
  EXPECT_FLOAT_EQ(view.completion_doc_rect().h, 40);
  EXPECT_FALSE(view.open_completion_reference());
}

TEST_F(DocPaneTest, ThePaneMovesLeftThenStacksThenGoes) {
  // Ninety spaces push the caret, and the popup with it, so far right that the pane has to go on
  // the left.
  one_row(std::string(90, ' ') + "world.spa", CompletionKind::function, "spawn", "spawn()", "Makes one.");
  Box popup = view.completion_rect();
  Box pane = view.completion_doc_rect();
  EXPECT_FLOAT_EQ(pane.x + pane.w, popup.x - 4) << "no room on the right";

  // At 300 wide, a 220-wide pane fits on neither side of the popup, so it goes underneath and
  // keeps a margin of 4 at both edges of the view.
  view.setSize(300, 600);
  one_row("world.spa", CompletionKind::function, "spawn", "spawn()", "Makes one.");
  popup = view.completion_rect();
  pane = view.completion_doc_rect();
  EXPECT_FLOAT_EQ(pane.y, popup.y + popup.h + 4) << "stacked under a popup below the line";
  EXPECT_FLOAT_EQ(pane.w, 220);
  EXPECT_GE(pane.x, 4);
  EXPECT_LE(pane.x + pane.w, 300 - 4);

  // Taking 4 from each side leaves 142, less than the 160 a stacked pane needs. The popup itself
  // must stay.
  view.setSize(150, 600);
  EXPECT_GT(view.completion_rect().h, 0);
  EXPECT_EQ(view.completion_doc_rect().h, 0) << "a stacked pane under 160 wide is left out";
}

// Stacked under the popup at its narrowest, a long signature ends after its last
// whole parameter, never inside a name or a default's own list.
TEST_F(DocPaneTest, ASignatureTooWideForThePaneEndsAtAParameter) {
  view.setSize(300, 600);
  const std::string signature = "text(words, x=0, y=0, size=16, colour=(255, 255, 255), layer=0, align='left')";
  one_row("draw.te", CompletionKind::function, "text", signature, "Draws words.");
  const Box pane = view.completion_doc_rect();
  ASSERT_GT(pane.h, 0);
  const auto layers = frame(1);
  const auto texts = find_layer(layers, kLayerCards)->texts();
  std::string shown;
  for (const std::string& t : texts) {
    // The signature is picked out of the drawn texts by its opening "text(", as the ending is what
    // may have changed.
    if (t.starts_with("text(")) shown = t;
  }
  ASSERT_FALSE(shown.empty());
  ASSERT_NE(shown, signature);
  ASSERT_TRUE(shown.ends_with("\u2026)")) << shown;
  // Removes the ellipsis and closing parenthesis that mark a cut, leaving the part taken from the
  // original signature.
  const std::string kept = shown.substr(0, shown.size() - std::string("\u2026)").size());
  EXPECT_TRUE(signature.starts_with(kept)) << shown;
  EXPECT_TRUE(kept.ends_with(", ") || kept.ends_with("(")) << shown;
  // Both searches must agree: either neither finds anything or both find the same position. A cut
  // after the second 255 would end in ", " and pass the check above, but here the first search
  // would succeed and the second fail.
  EXPECT_EQ(kept.find("colour=(255, 255"), kept.find("colour=(255, 255, 255)")) << "a default's list stays whole";
  // The cut text is measured with the editor's own layout and must fit the pane less 24 of
  // padding.
  EXPECT_LE(view.editor.layout.measure(shown), pane.w - 24);
}

// Adds a game session holding a small asset project and attaches it to the view, so that calls
// taking an asset can offer the project's names.
class AssetRowsTest : public DocPaneTest {
 protected:
  game::Session session;
  AssetRowsTest() {
    tvu_code_test::writeAssetProject(session);
    view.attachGame(&session);
  }
};

TEST_F(AssetRowsTest, PictureRowsHaveAThumbnailAndWidenThePopup) {
  view.set_text("s = Sprite(");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  ASSERT_TRUE(view.asset_list());
  ASSERT_EQ(view.completion_items[0].label, "\"hero\"");
  const assets::Asset* hero = view.completion_asset(0);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->file, "hero.png");
  // One past the last row yields null rather than an asset, so callers can test the result.
  EXPECT_EQ(view.completion_asset(view.completion_items.size()), nullptr);

  // "hero" (6 bytes of 7 points) + 42 + 16 + the hint at 7 points a byte + 1 + 12, or the floor.
  const float hint = 7.0f * static_cast<float>(view.completion_items[0].hint.size());
  // The fixed parts add up to 113, so the 280 floor holds for hints of up to 23 bytes (113 + 161 =
  // 274); 24 bytes give 281.
  EXPECT_FLOAT_EQ(view.asset_list_width(), std::ceil(std::max(280.0f, 42 + 42 + 16 + hint + 1 + 12)));
  const Box popup = view.completion_rect();
  // The popup takes the width its rows ask for, capped at the view's width less 8.
  EXPECT_FLOAT_EQ(popup.w, std::min(view.asset_list_width(), kViewWidth - 8));

  const auto layers = frame(1);
  const ProbeLayer* cards = find_layer(layers, kLayerCards);
  ASSERT_NE(cards, nullptr);
  const float top = popup.y + 4;
  // hero's 16-pixel cell, centred in the 20-point square.
  const auto thumbnail = std::find_if(cards->commands.begin(), cards->commands.end(), [&](const ProbeCommand& c) {
    // Across, 12 is the row's left padding and 2 centres a 16-wide cell in the 20 square. Down, 4
    // centres the square in the 28-high row and 2 centres the cell again.
    return c.kind == TVU_CMD_PIXELS && c.x0 == popup.x + 12 + 2 && c.x1 - c.x0 == 16 && c.y0 == top + 4 + 2;
  });
  ASSERT_NE(thumbnail, cards->commands.end());
  // The draw command carries just a picture key, so the view must be able to supply pixels for it.
  EXPECT_NE(view.pixels(thumbnail->picture), nullptr);
  const auto label = std::find_if(cards->commands.begin(), cards->commands.end(),
                                  [](const ProbeCommand& c) { return c.text == "\"hero\""; });
  ASSERT_NE(label, cards->commands.end());
  // The label starts after the padding, the 20-wide square and a gap of 8, which is 40 from the
  // popup's edge.
  EXPECT_FLOAT_EQ(label->x0, popup.x + 12 + 20 + 8);
}

TEST(PreviewGeometry, PicturesScaleIntoTheirBoxAndFramesByWholeSteps) {
  struct Case {
    assets::Kind kind;
    int32_t w, h, grid;
    bool animation;
    bool touch;
    float scale, card_width, card_height;
  };
  // Height: footer 28 + strip + title 22 + pad 12 + picture + 8 + 4 on a pointer view.
  for (const Case& c : {Case{assets::Kind::Image, 16, 16, 0, false, false, 7, 296, 28 + 22 + 12 + 112 + 8 + 4},
                        Case{assets::Kind::Image, 1000, 400, 0, false, false, 0.272f, 296, 0},
                        Case{assets::Kind::Image, 32, 24, 16, true, false, 4, 270, 28 + 44 + 22 + 12 + 64 + 8 + 4},
                        Case{assets::Kind::Image, 256, 256, 128, true, false, 0.75f, 270, 0},
                        Case{assets::Kind::Image, 16, 16, 0, false, true, 9, 370, 0},
                        Case{assets::Kind::Sound, 0, 0, 0, false, false, 0, 260, 28 + 22 + 12 + 4}}) {
    assets::Asset asset;
    asset.kind = c.kind;
    asset.width = c.w;
    asset.height = c.h;
    asset.gridSize = c.grid;
    CompletionItem row;
    // A named part turns the row into an animation preview, which sizes the picture from gridSize
    // and adds the 44-high strip.
    if (c.animation) row.asset_part = "run";
    const PreviewGeometry g = preview_geometry(row, asset, c.touch);
    EXPECT_NEAR(g.scale, c.scale, 1e-4) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(g.width, c.card_width) << c.w << "x" << c.h;
    // A height of 0 in the table means that the case checks just the scale and the width.
    if (c.card_height > 0) {
      EXPECT_FLOAT_EQ(g.height, c.card_height) << c.w << "x" << c.h;
    }
  }
}

TEST_F(AssetRowsTest, AnAssetRowsPaneIsItsPreviewWithALinkToItsEditor) {
  view.set_text("Sound(");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  ASSERT_EQ(view.completion_items[0].label, "\"sfx/jump\"");
  const Box pane = view.completion_doc_rect();
  // The same width as the sound case of preview_geometry, since the pane of an asset row is the
  // preview card.
  EXPECT_FLOAT_EQ(pane.w, 260);
  EXPECT_EQ(view.asset_open_words(), "Open in Sound Bank \u203A");
  ASSERT_TRUE(has_target("code.completion.open"));
  const auto layers = frame(1);
  const auto texts = find_layer(layers, kLayerCards)->texts();
  for (const char* shown : {"jump.wav", "1.50 s \u00B7 sfx", "Open in Sound Bank \u203A"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }
  ASSERT_TRUE(view.open_asset());
  EXPECT_EQ(view.openKind, 4u);
  // The request names the bank that holds the sound, not the file jump.wav. Kind 4 sets it apart
  // from the 3 used for reference pages.
  EXPECT_EQ(std::string(view.openName.data), "sfx.soundbank");
  EXPECT_FALSE(view.completions_shown());

  view.set_text("Text(\"a\", font=");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  // Works on a copy of the rows, in the same order, so the position found is also valid as a
  // selection in the view.
  const auto rows = view.completion_items;
  const auto built_in = std::find_if(rows.begin(), rows.end(), [](const CompletionItem& r) { return r.label == "\"_default\""; });
  ASSERT_NE(built_in, rows.end());
  // The words and the open action follow the selected row, so setting the selection directly is
  // enough; no keys are needed.
  view.completion_selected = static_cast<uint64_t>(built_in - rows.begin());
  EXPECT_EQ(view.asset_open_words(), "") << "the built-in font opens nowhere";
  EXPECT_FALSE(view.open_asset());
}

}  // namespace
}  // namespace tvu::code::test
