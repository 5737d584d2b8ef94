// The choosers a project window's panes ask for: a font, a picture or a sound
// file, each through a file panel on the window, handed to the pane that asked.
// An answer that comes after the window or the pane went is dropped.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_program {

struct FlowPlace {
  std::weak_ptr<tavlo_host::HostSession> session;
  std::uint32_t window = 0;  // SDL's number of the project window, whose input the panel holds back
  std::function<void(const std::string& message, const std::string& info)> alert;
  std::function<void()> redraw;
};

enum class ChooseFor { font, picture, sound };

// Opens the panel for the pane `view`; false when another panel is open.
bool chooseFile(ChooseFor what, TVUViewHandle* view, const FlowPlace& place, tavlo_app::Panels& panels);

// Hands a chosen file to the pane: the font, picture or sound import, and the
// alert when the file is unreadable or refused (an unreadable font ends quietly).
void takeChosenFile(ChooseFor what, TVUViewHandle* view, const std::string& path, tavlo_host::HostSession& session,
                    const FlowPlace& place);

}  // namespace tavlo_program
