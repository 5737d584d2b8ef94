/*
 * Gives the account driver its save callback before starting it, and writes received bytes to the
 * path a save chooser returns. Neither function keeps state: the chooser's callback carries its
 * own copies of the bytes, the beep and the log, so it can answer after saveAccountData has
 * returned.
 */
#include "shells/linux/app/sheets/account_start.h"

#include <cerrno>
#include <cstring>

#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

void startAccount(tavlo_host::HostAccount& account, const std::string& language,
                  std::function<void(const std::string& name, const std::vector<std::uint8_t>& bytes)> save) {
  if (!tavlo_host::HostAccount::built()) return;
  account.save = std::move(save);
  account.start(std::nullopt, tavlo_host::HostAccount::deviceName(), tavlo_host::HostAccount::kPlatform,
                tavlo_host::HostAccount::clientVersion(), language, tavlo_host::HostAccount::kPumpInterval);
}

void saveAccountData(const SheetDesktop& desktop, SDL_Window* over, const std::string& name,
                     const std::vector<std::uint8_t>& bytes, LogLine log) {
  if (!desktop.savePanel) return;
  desktop.savePanel(over, name, {"json"},
                    [bytes, over, beep = desktop.beep, log = std::move(log)](std::optional<std::string> path) {
                      if (!path) return;
                      // Cleared first, so an errno left by an earlier call is not reported as this
                      // failure; EIO stands in when write fails without setting one.
                      errno = 0;
                      if (tavlo_host::HostSession::write(bytes, *path)) return;
                      const int error = errno != 0 ? errno : EIO;
                      if (log) log(std::string(kAccountDataNotWritten) + std::strerror(error));
                      if (beep) beep(over);
                    });
}

}  // namespace tavlo_sheets
