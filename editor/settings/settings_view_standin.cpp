// The recorded page of the next Project Settings view.
#include "editor/settings/settings_view_standin.h"

namespace tvu::settings {
namespace {

std::string& next() {
  static std::string text;
  return text;
}

}  // namespace

void ProjectSettingsView::openNextOn(std::string_view text) { next() = text; }

const std::string& ProjectSettingsView::nextOn() { return next(); }

}  // namespace tvu::settings
