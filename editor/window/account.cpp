// The account feature of a build without accounts.
#include "editor/window/account.h"

namespace tvu::account {

bool visible() { return false; }
bool overrideVisible(bool) { return false; }

}  // namespace tvu::account
