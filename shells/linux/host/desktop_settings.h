// The desktop's settings as its settings portal (org.freedesktop.portal.Settings
// on the session bus) gives them: the colour scheme and whether animations run,
// read when connecting and followed through the portal's change signal. A
// desktop without a session bus or a portal says nothing. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct DBusConnection;

namespace tavlo_host {

class DesktopSettings {
 public:
  enum class Scheme { unsaid, dark, light };

  // The session bus named by DBUS_SESSION_BUS_ADDRESS, else the runtime folder's
  // "bus" socket; null when neither answers. Never starts a bus.
  static std::unique_ptr<DesktopSettings> connect();
  // The bus at `address` (tests start their own).
  static std::unique_ptr<DesktopSettings> connect(const std::string& address);
  ~DesktopSettings();
  DesktopSettings(const DesktopSettings&) = delete;
  DesktopSettings& operator=(const DesktopSettings&) = delete;

  Scheme scheme() const { return scheme_; }
  // Whether the desktop runs animations; none when it does not say.
  std::optional<bool> animations() const { return animations_; }

  // Takes the change signals waiting on the bus, without waiting for more;
  // true when the scheme or the animations changed.
  bool poll();

 private:
  explicit DesktopSettings(DBusConnection* bus) : bus_(bus) {}
  void readAll();

  DBusConnection* bus_;
  Scheme scheme_ = Scheme::unsaid;
  std::optional<bool> animations_;
};

}  // namespace tavlo_host
