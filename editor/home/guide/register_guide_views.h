// The guide pane's registration: its maker in the view factory (view kind 72)
// and the window root's service that opens it at a step. Safe to call any
// number of times, in any order with the other families' registrations.
#pragma once

namespace tvu {

void registerGuideViews();

}  // namespace tvu
