// The code view's check with the game's assets: asset warnings sort in among the script's own diagnostics.
#include <gtest/gtest.h>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Runs the code view's check on short scripts and reads the diagnostics it leaves in the view. The
// fixture writes the test project into a game session and then attaches that session, so the check
// can look asset names up. One test expects asset and script diagnostics mixed in line order; the
// other builds a second view with no session and expects an empty list.
class CodeViewAssets : public CodeViewTest {
 protected:
  game::Session session;

  CodeViewAssets() {
    tvu_code_test::writeAssetProject(session);
    view.attachGame(&session);
  }
};

TEST_F(CodeViewAssets, TheCheckSortsAssetWarningsInWithTheScripts) {
  view.set_text("a = Sprite(\"herp\")\nb = undefined_name\nc = Sprite(\"hero\", animation=\"rnu\")\n");
  view.run_checker_now();
  std::vector<uint16_t> codes;
  for (const Diagnostic& d : view.diagnostics) codes.push_back(d.code);
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], kAssetUnknownName);
  // The undefined name stands on the middle line, so its error has to land between the two asset
  // warnings instead of before or after both.
  EXPECT_NE(codes[1], kAssetUnknownName);
  EXPECT_TRUE(view.diagnostics[1].error);
  EXPECT_EQ(codes[2], kAssetNoAnimation);
  EXPECT_EQ(view.diagnostics[2].suggestion, "run");
}

TEST_F(CodeViewAssets, WithoutAGameOnlyTheScriptIsChecked) {
  CodeView lone;
  const TVUPlatform fixed{nullptr, nullptr};
  lone.init(kCodeViewKind, &fixed);
  lone.set_text("a = Sprite(\"herp\")\n");
  lone.run_checker_now();
  EXPECT_TRUE(lone.diagnostics.empty());
}

}  // namespace
}  // namespace tvu::code::test
