// The settings portal over libdbus: one private connection, two reads, one match rule.
#include "shells/linux/host/desktop_settings.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace tavlo_host {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kInterface = "org.gnome.desktop.interface";
constexpr const char* kAnimations = "enable-animations";
// A portal being started by the bus may take a moment; a launch waits no longer.
constexpr int kReadMilliseconds = 2000;

// The portal's scheme number: 1 prefers dark, 2 prefers light, anything else says nothing.
DesktopSettings::Scheme schemeOf(std::uint32_t value) {
  if (value == 1) return DesktopSettings::Scheme::dark;
  if (value == 2) return DesktopSettings::Scheme::light;
  return DesktopSettings::Scheme::unsaid;
}

// Steps into variants (the old Read answers a variant inside a variant).
void unwrap(DBusMessageIter& at) {
  // A loop rather than a single step, so the same code reads a value at any depth of nesting. The
  // iterators point into the message, which must stay referenced until the value has been read.
  while (dbus_message_iter_get_arg_type(&at) == DBUS_TYPE_VARIANT) {
    DBusMessageIter inner;
    dbus_message_iter_recurse(&at, &inner);
    at = inner;
  }
}

// Takes the iterator by value, so the caller's position does not move. A signed number is read
// into the same 32 bits: -1 becomes 4294967295, which schemeOf treats as unsaid. Any other type
// gives none.
std::optional<std::uint32_t> numberAt(DBusMessageIter at) {
  unwrap(at);
  const int type = dbus_message_iter_get_arg_type(&at);
  if (type == DBUS_TYPE_UINT32 || type == DBUS_TYPE_INT32) {
    dbus_uint32_t value = 0;
    dbus_message_iter_get_basic(&at, &value);
    return value;
  }
  return std::nullopt;
}

std::optional<bool> flagAt(DBusMessageIter at) {
  unwrap(at);
  if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_BOOLEAN) return std::nullopt;
  // The library writes a 32-bit dbus_bool_t here, so a C++ bool would be too small to receive it.
  dbus_bool_t value = FALSE;
  dbus_message_iter_get_basic(&at, &value);
  return value != FALSE;
}

// The answer's first value: ReadOne where the portal has it, else Read. Null when neither answers.
DBusMessage* readSetting(DBusConnection* bus, const char* space, const char* key) {
  for (const char* method : {"ReadOne", "Read"}) {
    DBusMessage* call = dbus_message_new_method_call(kPortal, kPortalPath, kSettings, method);
    if (call == nullptr) return nullptr;
    dbus_message_append_args(call, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    // Blocks the calling thread for up to 2000 ms. A time-out is not an unknown method, so it ends
    // the lookup instead of waiting again for the second name.
    DBusMessage* answer = dbus_connection_send_with_reply_and_block(bus, call, kReadMilliseconds, &error);
    dbus_message_unref(call);
    // Compared before the error is freed, since freeing clears its name. After a successful call
    // the error is unset and this is false.
    const bool unknownMethod = dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_METHOD);
    dbus_error_free(&error);
    if (answer != nullptr) return answer;
    // Only a portal without ReadOne is asked again.
    if (!unknownMethod) return nullptr;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<DesktopSettings> DesktopSettings::connect() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && address[0] != '\0') {
    // An address in the environment settles the matter: if connecting to it fails, the result is
    // null and the runtime folder's socket is not tried.
    return connect(address);
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return nullptr;
  const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
  std::error_code error;
  // The error-code overload does not throw, so a missing or unreadable path simply counts as no
  // bus.
  if (!std::filesystem::is_socket(socket, error)) return nullptr;
  return connect("unix:path=" + socket.string());
}

std::unique_ptr<DesktopSettings> DesktopSettings::connect(const std::string& address) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  // Opening a private connection does not introduce it to the bus; registering does, and must come
  // before any other message is sent.
  if (bus == nullptr || !dbus_bus_register(bus, &error)) {
    dbus_error_free(&error);
    if (bus != nullptr) {
      // A private connection has to be closed by its owner before the last reference goes, here as
      // in the destructor.
      dbus_connection_close(bus);
      dbus_connection_unref(bus);
    }
    return nullptr;
  }
  // The process's own life decides when it ends, never the bus.
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  std::unique_ptr<DesktopSettings> made(new DesktopSettings(bus));
  // The rule is added before the first reads, so a change that happens between them and the first
  // poll waits in the queue instead of being missed. If the bus refuses the rule, the object is
  // still made with the values it reads.
  dbus_bus_add_match(bus,
                     "type='signal',interface='org.freedesktop.portal.Settings',member='SettingChanged',"
                     "path='/org/freedesktop/portal/desktop'",
                     &error);
  dbus_error_free(&error);
  made->readAll();
  return made;
}

DesktopSettings::~DesktopSettings() {
  dbus_connection_close(bus_);
  dbus_connection_unref(bus_);
}

// A setting that gets no answer, or one of an unexpected type, keeps its initial unsaid or empty
// value. Each setting is read on its own, so one can be known without the other.
void DesktopSettings::readAll() {
  if (DBusMessage* answer = readSetting(bus_, kAppearance, kColorScheme)) {
    DBusMessageIter at;
    if (dbus_message_iter_init(answer, &at)) {
      if (const auto value = numberAt(at)) scheme_ = schemeOf(*value);
    }
    dbus_message_unref(answer);
  }
  if (DBusMessage* answer = readSetting(bus_, kInterface, kAnimations)) {
    DBusMessageIter at;
    if (dbus_message_iter_init(answer, &at)) animations_ = flagAt(at);
    dbus_message_unref(answer);
  }
}

bool DesktopSettings::poll() {
  bool changed = false;
  // A time-out of 0 moves what has already arrived into the queue and returns at once. Once the
  // connection is gone this answers false, and the last known values stay.
  if (!dbus_connection_read_write(bus_, 0)) return false;
  while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
    if (dbus_message_is_signal(message, kSettings, "SettingChanged")) {
      DBusMessageIter at;
      const char* space = nullptr;
      const char* key = nullptr;
      // The signal carries the namespace, the key and the new value, in that order. Each step is
      // checked before it is read, so a signal of another shape is passed over.
      if (dbus_message_iter_init(message, &at) && dbus_message_iter_get_arg_type(&at) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&at, &space);
        if (dbus_message_iter_next(&at) && dbus_message_iter_get_arg_type(&at) == DBUS_TYPE_STRING) {
          dbus_message_iter_get_basic(&at, &key);
          if (dbus_message_iter_next(&at)) {
            // Both views point into the message and hold only until it is released at the end of
            // the loop.
            const std::string_view setting = space, name = key;
            if (setting == kAppearance && name == kColorScheme) {
              // A value that is not a number becomes 0, and so unsaid, rather than keeping the
              // previous scheme.
              const Scheme scheme = schemeOf(numberAt(at).value_or(0));
              // An earlier change in the same batch is kept. Going from dark to light and back
              // within one poll still returns true, although the scheme ends where it began.
              changed = changed || scheme != scheme_;
              scheme_ = scheme;
            } else if (setting == kInterface && name == kAnimations) {
              const std::optional<bool> animations = flagAt(at);
              changed = changed || animations != animations_;
              animations_ = animations;
            }
          }
        }
      }
    }
    // Popping hands over a reference, so every message is released here, including those that are
    // not the portal's signal.
    dbus_message_unref(message);
  }
  return changed;
}

}  // namespace tavlo_host
