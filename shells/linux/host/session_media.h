// The media part of a project window's host session: the microphone recorder
// that answers a bank pane's record requests, the factory of its capture
// devices, and the per-frame work (the game's capture requests, the
// recorder's pump). The session finds the bank behind a view; until it
// exists here, that lookup is a callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu_sound.h"
#include "shells/linux/host/capture_device.h"
#include "shells/linux/host/host_recorder.h"

namespace tavlo_host {

class HostGame;
class MainLoop;

class HostSessionMedia {
 public:
  // Capture devices default to a new HostMicrophone on the loop.
  explicit HostSessionMedia(MainLoop& loop);

  // A pane's open request for the microphone: "start" records into the bank
  // of the view (nothing without one), "stop" stops, anything else is ignored.
  void answerRecord(TVUViewHandle* view, const std::string& name);
  // Once a display frame: answers the game's capture request and pumps the
  // recorder; whether further frames are wanted.
  bool previewWork();

  HostRecorder recorder;
  std::function<std::shared_ptr<HostCaptureDevice>()> makeCaptureDevice;
  std::function<TVUSoundBank*(TVUViewHandle* view)> soundBank;
  HostGame* game = nullptr;  // not owned; none before the project is open
};

}  // namespace tavlo_host
