// The account feature as the window's commands see it. This build has no
// account: it is never shown, and the test override changes nothing.
#pragma once

namespace tvu::account {

bool visible();
// Always false: there is no account feature whose visibility could be overridden.
bool overrideVisible(bool value);

}  // namespace tvu::account
