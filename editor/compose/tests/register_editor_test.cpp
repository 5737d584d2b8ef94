// The editor's one composition: nothing is wired before registerEditor (no C
// call registers anything as a side effect), and afterwards every view family
// makes its kinds and the project model's upward hooks are the editors' own.
#include <gtest/gtest.h>

#include "editor/capi/tvu.h"
#include "editor/window/pane_services.h"
#include "editor/compose/register_editor.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

bool makes(uint32_t kind) {
  TVUViewHandle* view = tvu_view_create(kind, nullptr);
  tvu_view_destroy(view);
  return view != nullptr;
}

// One test, so that the state before the composition is seen first in this process.
TEST(EditorComposition, WiresEveryFamilyOnceAndOnlyWhenAsked) {
  const ProjectServices standIns = projectServices();
  const PaneServices noPanes = paneServices();
  TVUGame* game = tvu_game_create();
  TVUSoundBank* bank = tvu_sound_bank_create();
  EXPECT_TRUE(makes(TVU_VIEW_KIT));
  EXPECT_FALSE(makes(TVU_VIEW_SPRITE)) << "a C call wired the pixel editors";
  EXPECT_FALSE(makes(TVU_VIEW_APP_SETTINGS)) << "a C call wired the settings view";
  EXPECT_FALSE(makes(TVU_VIEW_HOME)) << "a C call wired the home view";
  EXPECT_EQ(projectServices().flattenBank, standIns.flattenBank) << "a C call registered the sound services";
  EXPECT_EQ(projectServices().retargetTilemap, standIns.retargetTilemap) << "a C call registered the tilemap services";
  EXPECT_EQ(projectServices().rewriteSettings, standIns.rewriteSettings) << "a C call registered the settings edits";
  EXPECT_EQ(projectServices().artRenameOp, standIns.artRenameOp) << "a C call registered the art services";
  tvu_sound_bank_destroy(bank);
  tvu_game_destroy(game);

  registerEditor();
  registerEditor();  // a second call must not chain any maker twice
  const uint32_t kinds[] = {TVU_VIEW_KIT,     TVU_VIEW_CODE,  TVU_VIEW_PREVIEW, TVU_VIEW_INSPECTOR, TVU_VIEW_CONSOLE,
                            TVU_VIEW_SPRITE,  TVU_VIEW_TILEMAP, TVU_VIEW_FONT, TVU_VIEW_SFX,       TVU_VIEW_BANK,
                            TVU_VIEW_AUDIO,   TVU_VIEW_FILES, TVU_VIEW_NEW_ASSET, TVU_VIEW_FIND,   TVU_VIEW_APP_SETTINGS,
                            TVU_VIEW_ASK,     TVU_VIEW_ACTIVITY,
                            TVU_VIEW_EXPORT,
                            TVU_VIEW_HOME,    TVU_VIEW_HOME_PLACES};
  for (uint32_t kind : kinds) EXPECT_TRUE(makes(kind)) << "view kind " << kind;
  EXPECT_FALSE(makes(1000));
  const ProjectServices& project = projectServices();
  EXPECT_NE(project.flattenBank, standIns.flattenBank);
  EXPECT_NE(project.retargetTilemap, standIns.retargetTilemap);
  EXPECT_NE(project.rewriteSettings, standIns.rewriteSettings);
  EXPECT_NE(project.artRenameOp, standIns.artRenameOp);
  EXPECT_NE(project.fontFromSource, standIns.fontFromSource);
  const PaneServices& panes = paneServices();
  EXPECT_NE(panes.spriteSetFile, noPanes.spriteSetFile);
  EXPECT_NE(panes.previewPerform, noPanes.previewPerform);
  EXPECT_NE(panes.panelEdit, noPanes.panelEdit);
  // The settings name clients as the assistant's views do: a self-reported id is cleaned.
  EXPECT_EQ(prefs::settingsServices().clientApp("x\u202Ey\nz"), "xyz");
  EXPECT_EQ(prefs::settingsServices().clientApp("claude-code"), "Claude Code");
}

}  // namespace
}  // namespace tvu
