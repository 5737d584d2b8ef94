// Puts the process-wide preference state back where a fresh process starts, so
// the tests of one program may run in any order.
#pragma once

#include <gtest/gtest.h>

#include "editor/base/l10n.h"
#include "editor/base/l10n_test_table.h"
#include "editor/prefs/prefs.h"

namespace tvu::prefs {

inline void restoreStartingState() {
  setHelpLocaleHook(nullptr);
  setSystemLocaleTags(nullptr);
  reset();
  set(kRowWhatsNewSeen, 0);
  setAppActive(true);
  setReduceMotion(false);
  setDevice(kPlatformMac, 0);
  l10nSetTestTable(0, nullptr, 0);
  l10nSetLocale(0);
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { restoreStartingState(); }
  void TearDown() override { restoreStartingState(); }
};

}  // namespace tvu::prefs
