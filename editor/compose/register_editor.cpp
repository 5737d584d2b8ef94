// The editor's composition.
#include "editor/compose/register_editor.h"

#include "editor/assets/art_record.h"
#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/assets/panels/register_asset_panels.h"
#include "editor/assistant/client_names.h"
#include "editor/assistant/view/register_assistant_views.h"
#include "editor/chrome/glyphs.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/export/export_services.h"
#include "editor/export/view/export_view.h"
#include "editor/home/guide/register_guide_views.h"
#include "editor/home/help/register_help_views.h"
#include "editor/home/view/register_home_views.h"
#include "editor/panes/pane_registry.h"
#include "editor/pixel/registry/register_pixel_editors.h"
#include "editor/pixel/tilemap_services.h"
#include "editor/prefs/view/register_app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/window/command_table.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/view/settings_view.h"
#include "editor/sound/panes/register_sound_panes.h"
#include "editor/sound/sound_bank.h"

namespace tvu {
namespace {

// The settings view names the keys of commands as the window's menus show them.
void commandKeys(const char* command, uint32_t platform, std::string* out) {
  *out = commandChordText(command, platform);
}

// The settings name assistant clients as the Assistant pane and the ask sheet do.
std::string clientApp(const char* id) { return mcp::clientApp(id != nullptr ? id : ""); }

}  // namespace

void registerEditor() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The window's pane names and glyphs.
  registerChromeServices();
  prefs::SettingsServices settings = prefs::settingsServices();
  settings.commandKeys = commandKeys;
  settings.clientApp = clientApp;
  prefs::setSettingsServices(settings);
  // Each view family puts its maker in front of the ones before it; no two
  // families make the same kind, so the order only decides which is asked first.
  prefs::registerAppSettingsView();
  pixel::registerPixelEditors();
  code::registerCodeEditor();
  registerPanes();
  sound::registerSoundPanes();
  registerNewAssetSheet();
  registerAssetPanels();
  help::registerHelpViews();
  mcp::registerAssistantViews();
  home::registerHomeViews();
  settings::registerSettingsViews();
  registerGuideViews();
  registerExportViews();
  // The project model's upward calls: banks unpack with the sound editor's
  // reader, renamed pictures rewrite the tilemaps that use them, settings edits
  // commit and undo, and renamed art files stay in the art record.
  sound::registerSoundServices();
  pixel::registerTilemapServices();
  settings::registerSettingsEdits();
  art::registerArtServices();
  // Game runs count toward the review prompt; the settings view's account page
  // reads the dormant account, age and publish layers.
  registerExportServices();
}

}  // namespace tvu
