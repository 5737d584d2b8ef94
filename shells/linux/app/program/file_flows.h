// The choosers a project window's panes ask for: a font, a picture or a sound
// file, each through a file panel on the window, handed to the pane that asked.
// An answer that comes after the window or the pane went is dropped.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/host_pasteboard.h"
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

// The running game's picture, or a sprite pane's chosen export: copied to `board`,
// or saved where a save panel says (a write failure is alerted with its reason).
void screenshotFlow(bool save, const FlowPlace& place, tavlo_host::HostPasteboard& board, tavlo_app::Panels& panels);
void spriteExportFlow(TVUViewHandle* view, bool save, const FlowPlace& place, tavlo_host::HostPasteboard& board,
                      tavlo_app::Panels& panels);
// The name a screenshot is offered under: the project file's name without its
// extension, or the title of a project never saved, then the date.
std::string screenshotFileName(const tavlo_host::HostSession& session, std::time_t when);

}  // namespace tavlo_program
