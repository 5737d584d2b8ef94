// The settings document with its edits, and their registration with the
// project model, whose every rewrite of "settings.tavloproj" then goes
// through the document.
#pragma once

#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_op.h"

namespace tvu::settings {

// Makes the project files' settings operations, their inverses, the file-id
// writer and the saved render effects load, edit and write through the
// settings document. Main thread only.
void registerSettingsEdits();

}  // namespace tvu::settings
