/*
 * Reads the desktop's colour scheme and animation setting at the start, then again whenever the
 * timed poll reports a change, and hands both to the application.
 */
#include "shells/linux/app/program/desktop_look.h"

#include "editor/capi/tvu.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/window/appearance.h"

namespace tavlo_program {

DesktopLook::DesktopLook(AppDelegate& app, std::unique_ptr<tavlo_host::DesktopSettings> settings)
    : app_(app), settings_(std::move(settings)) {
  apply();
  if (settings_ != nullptr) {
    timer_ = app_.loop().every(kDesktopLookPoll, [this] {
      if (settings_->poll()) apply();
    });
  }
}

DesktopLook::~DesktopLook() {
  if (timer_ != 0) app_.loop().cancel(timer_);
  tavlo_app::setDesktopDark(false);
}

void DesktopLook::apply() {
  const bool dark = settings_ != nullptr && settings_->scheme() == tavlo_host::DesktopSettings::Scheme::dark;
  // Without settings, or with no animation value, motion stays on; only an explicit false reduces
  // it.
  const bool still = settings_ != nullptr && !settings_->animations().value_or(true);
  tavlo_app::setDesktopDark(dark);
  tvu_set_reduce_motion(still ? 1 : 0);
  app_.appearanceChanged();
}

}  // namespace tavlo_program
