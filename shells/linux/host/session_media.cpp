// Record requests and the per-frame media work of a session.
#include "shells/linux/host/session_media.h"

#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_microphone.h"

namespace tavlo_host {

HostSessionMedia::HostSessionMedia(MainLoop& loop)
    : makeCaptureDevice([&loop] { return std::make_shared<HostMicrophone>(loop); }) {}

void HostSessionMedia::answerRecord(TVUViewHandle* view, const std::string& name) {
  if (name == "start") {
    TVUSoundBank* bank = soundBank ? soundBank(view) : nullptr;
    if (bank == nullptr || !makeCaptureDevice) return;
    recorder.start(makeCaptureDevice(), bank);
  } else if (name == "stop") {
    recorder.stop();
  }
}

bool HostSessionMedia::previewWork() {
  bool captureWanted = false;
  if (game != nullptr) {
    std::uint32_t scale = 0;
    // The shared painter is made only for a capture that is asked for.
    if (tvu_game_capture_wanted(game->game(), &scale) != 0) captureWanted = game->answerCapture(HostGame::painter());
  }
  recorder.pump();
  return captureWanted || recorder.running();
}

}  // namespace tavlo_host
