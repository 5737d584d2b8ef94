// The shell's side of the account at launch: the driver started with this
// machine's name and the client's version, and the files the service sends
// back (the person's data) saved where the person chooses. The core has no
// account service in this build, so the start returns at once and nothing is
// ever saved.
#pragma once

#include <SDL2/SDL_video.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shells/linux/app/sheets/sheet_desktop.h"
#include "shells/linux/host/host_account.h"

namespace tavlo_sheets {

inline constexpr const char* kAccountDataNotWritten = "Tavlo shell: Download My Data not written: ";

// Writes a line to the program's log.
using LogLine = std::function<void(const std::string& line)>;

// Nothing unless the account is built; otherwise gives the driver `save` and
// starts it with no service, the machine's name, "linux", the client version
// and the interface language, pumping every 0.1 s.
void startAccount(tavlo_host::HostAccount& account, const std::string& language,
                  std::function<void(const std::string& name, const std::vector<std::uint8_t>& bytes)> save);

// Asks where to save the file (over `over`, the settings window when it is
// shown, else free), offering JSON only, and writes it there atomically; a
// failed write is logged and beeped. Cancelling saves nothing.
void saveAccountData(const SheetDesktop& desktop, SDL_Window* over, const std::string& name,
                     const std::vector<std::uint8_t>& bytes, LogLine log);

}  // namespace tavlo_sheets
