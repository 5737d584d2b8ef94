// Hands the application settings view (view kind 80) to the view factory.
#pragma once

namespace tvu::prefs {

// Calling it again changes nothing.
void registerAppSettingsView();

}  // namespace tvu::prefs
