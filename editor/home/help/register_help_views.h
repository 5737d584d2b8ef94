// The help views' registration: the help view's maker in the view factory and
// the window root's help services. Safe to call any number of times, in any
// order with the other families' registrations.
#pragma once

namespace tvu::help {

void registerHelpViews();

}  // namespace tvu::help
