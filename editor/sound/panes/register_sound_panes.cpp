// The sound panes' registration, the C call that hands the audio pane its file
// and the one that attaches a bank to the sound-effect and bank panes.
#include "editor/sound/panes/register_sound_panes.h"

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/chrome_services.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/sound/panes/audio_view.h"
#include "editor/sound/panes/bank_view.h"
#include "editor/sound/panes/sfx_view.h"
#include "editor/sound/sound_bank.h"
#include "editor/sound/sound_drawing.h"

namespace tvu::sound {
namespace {

View* makeView(uint32_t kind) {
  if (kind == TVU_VIEW_AUDIO) return new AudioView();
  if (kind == TVU_VIEW_SFX) return new SfxView();
  if (kind == TVU_VIEW_BANK) return new BankView();
  return nullptr;
}

}  // namespace

void registerSoundPanes() {
  prefs::SettingsServices settings = prefs::settingsServices();
  settings.drawSlider = drawSlider;
  prefs::setSettingsServices(settings);
  putViewMakerInFront<makeView>();
}

}  // namespace tvu::sound

extern "C" void tvu_view_set_audio(TVUViewHandle* handle, const char* name, const uint8_t* bytes, uint32_t length) {
  // Only an audio pane takes a file; every other view ignores the call.
  if (auto* audio = dynamic_cast<tvu::sound::AudioView*>(tvu::viewOf(handle))) audio->set(name, bytes, length);
}

extern "C" void tvu_view_set_sound_bank(TVUViewHandle* handle, TVUSoundBank* bank) {
  // The audio pane shows files, not banks: only the sound-bank and sound-effect panes take one.
  auto* pane = dynamic_cast<tvu::sound::SoundPane*>(tvu::viewOf(handle));
  if (pane == nullptr || (pane->kind != TVU_VIEW_BANK && pane->kind != TVU_VIEW_SFX)) return;
  pane->attachBank(reinterpret_cast<tvu::sound::SoundBank*>(bank));
}
