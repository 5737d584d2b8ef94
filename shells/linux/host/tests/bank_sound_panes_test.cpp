// A bank's sounds in the window's panes: a sound made in the bank opens in the
// sound-effect pane beside it, and a tab of a sound follows its new name.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/sound_bank.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

class BankSoundPanes : public tavlo_host_test::ProjectSession {
 protected:
  void frames() {
    for (int i = 0; i < 3; ++i) {
      session->syncEdits();
      tvu_chrome_frame(session->chrome(), ++now);
      session->drain();
      session->reconcile(false);
    }
  }
  std::string layout() {
    std::string text(16384, '\0');
    text.resize(tvu_layout_encode(tvu_chrome_layout(session->chrome()), text.data(), 16384));
    return text;
  }
  tvu::sound::BankView& bankPane(std::size_t pane) { return object<tvu::sound::BankView>(pane); }
  double now = 1;
};

TEST_F(BankSoundPanes, ASoundMadeInTheBankOpensInTheSoundEffectPaneBesideIt) {
  add("sfx.soundbank", "");
  open();
  show({{"code", "main"}, {"sound-bank", "sfx.soundbank"}}, 1);
  bankPane(1).makeSound();
  frames();
  const std::string shown = layout();
  EXPECT_NE(shown.find(R"("pane":"sfx","tab":0,"tabs":["sfx.soundbank"])"), std::string::npos) << shown;
  EXPECT_NE(shown.find(R"("pane":"sound-bank")"), std::string::npos) << "the bank's pane stays: " << shown;
  EXPECT_NE(shown.find(R"("pane":"code")"), std::string::npos) << shown;

  // A second sound goes to the same sound-effect pane.
  bankPane(1).makeSound();
  frames();
  const std::string again = layout();
  EXPECT_EQ(again.find(R"("pane":"sfx")"), again.rfind(R"("pane":"sfx")")) << again;
}

TEST_F(BankSoundPanes, ASoundsTabFollowsItsNewName) {
  add("sfx.soundbank", "");
  open();
  show({{"code", "main"}, {"sound-bank", "sfx.soundbank"}}, 1);
  tvu::sound::SoundBank* bank = bankPane(1).bank;
  ASSERT_NE(bank, nullptr);
  bankPane(1).makeSound();
  frames();
  ASSERT_NE(tvu_chrome_open_file(session->chrome(), "sfx/sound 1.wav"), 0);
  frames();
  ASSERT_NE(layout().find("\"sfx/sound 1.wav\""), std::string::npos) << layout();

  ASSERT_TRUE(bank->rename(bank->selected, "zap"));
  frames();
  EXPECT_EQ(layout().find("sound 1"), std::string::npos) << layout();
  EXPECT_NE(layout().find("\"sfx/zap.wav\""), std::string::npos) << layout();
  // Named back, the tab follows again.
  ASSERT_TRUE(bank->rename(bank->selected, "sound 1"));
  frames();
  EXPECT_NE(layout().find("\"sfx/sound 1.wav\""), std::string::npos) << layout();
}

}  // namespace
