// One appearance for every window, following the desktop: a private session
// bus with a small settings portal of the test's own says dark, then changes to
// light, and a project window and the help window follow it, each pictured.
#include <dbus/dbus.h>
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "editor/prefs/prefs.h"
#include "shells/linux/app/program/desktop_look.h"
#include "shells/linux/app/program/tests/display/application_fixture.h"
#include "shells/linux/app/window/appearance.h"
#include "shells/linux/app/window/help_window.h"
#include "shells/linux/host/resources/host_resources.h"

namespace {

using tavlo_program::AppDelegate;
using tavlo_program::AppWindowController;

// A session bus of the test's own: its address, and the daemon's process.
struct PrivateBus {
  std::string address;
  pid_t pid = 0;

  bool start() {
    // With --fork the daemon leaves the shell's process and outlives pclose, so its printed number
    // is the only handle for ending it. The address is on the first line and the number on the
    // second.
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (out == nullptr) return false;
    char line[512] = {};
    if (std::fgets(line, sizeof line, out) != nullptr) address = std::string(line, std::strcspn(line, "\n"));
    if (std::fgets(line, sizeof line, out) != nullptr) pid = static_cast<pid_t>(std::atol(line));
    ::pclose(out);
    return !address.empty() && pid > 0;
  }
  ~PrivateBus() {
    // A number of 0 means the daemon never started, and kill with 0 would signal the test's whole
    // process group.
    if (pid > 0) ::kill(pid, SIGTERM);
  }
};

// The desktop's settings portal, as small as the editor needs: Read (the old
// method; ReadOne is refused as unknown) of the colour scheme and of GNOME's
// animations, and the change signal when the test changes the scheme.
class FakePortal {
 public:
  bool start(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in this process, so the portal
    // and the settings client talk over the bus as strangers would. It must be closed explicitly
    // before its last reference goes.
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    const bool named = bus_ != nullptr && dbus_bus_register(bus_, &error) &&
                       dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                             &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&error);
    if (!named) return false;
    // The thread starts only once the name is owned, so after start returns true a client can
    // already address the portal. Until then bus_ is used by the caller's thread, and afterwards
    // by this one until it is joined.
    serving_ = std::thread([this] { serve(); });
    return true;
  }
  ~FakePortal() {
    // The thread is joined before the connection closes, because serve uses it until it sees the
    // flag.
    stop_ = true;
    if (serving_.joinable()) serving_.join();
    if (bus_ != nullptr) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  // The scheme changes, and the portal says so.
  void change(std::uint32_t scheme) {
    // The value is stored before the flag. serve clears the flag before signal reads the value, so
    // a signal never carries an older scheme than the change that raised it. Two quick changes may
    // share one signal with the latest value.
    scheme_ = scheme;
    changed_ = true;
  }
  // 1 is dark, which the test starts from, and 2 is light.
  std::atomic<std::uint32_t> scheme_{1};

 private:
  void serve() {
    while (!stop_) {
      // Waits at most 20 ms for traffic, which bounds how long a stop or a change goes unnoticed
      // while the bus is quiet.
      dbus_connection_read_write(bus_, 20);
      while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
        answer(message);
        dbus_message_unref(message);
      }
      if (changed_.exchange(false)) signal();
    }
  }
  void answer(DBusMessage* call) {
    // The bus also sends messages that are not calls, such as its own signals, and these get no
    // reply.
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    if (!dbus_message_is_method_call(call, "org.freedesktop.portal.Settings", "Read")) {
      reply(dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no such method"));
      return;
    }
    // Both stay empty if the arguments are not two strings, and the call then ends in the NotFound
    // answer.
    const char* space = "";
    const char* key = "";
    dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusMessage* answer = dbus_message_new_method_return(call);
    DBusMessageIter at;
    dbus_message_iter_init_append(answer, &at);
    if (std::string(space) == "org.freedesktop.appearance" && std::string(key) == "color-scheme") {
      const dbus_uint32_t scheme = scheme_;
      appendVariant(at, DBUS_TYPE_UINT32, &scheme, true);
    } else if (std::string(space) == "org.gnome.desktop.interface" && std::string(key) == "enable-animations") {
      const dbus_bool_t animations = FALSE;
      appendVariant(at, DBUS_TYPE_BOOLEAN, &animations, true);
    } else {
      // The return message was made in advance and is never sent in this case, so it is released
      // before the error takes its place.
      dbus_message_unref(answer);
      answer = dbus_message_new_error(call, "org.freedesktop.portal.Error.NotFound", "no such setting");
    }
    reply(answer);
  }
  // A value in a variant, in another variant as Read answers.
  static void appendVariant(DBusMessageIter& at, int type, const void* value, bool twice) {
    // A basic type's code is its signature character, so a uint32 gives the string "u".
    const char signature[2] = {static_cast<char>(type), '\0'};
    DBusMessageIter outer;
    // For Read the outer variant is declared as holding "v", and the recursive call opens the
    // inner one as "u" around the number. The change signal passes false and gets the single
    // variant straight away.
    dbus_message_iter_open_container(&at, DBUS_TYPE_VARIANT, twice ? "v" : signature, &outer);
    if (twice) {
      appendVariant(outer, type, value, false);
    } else {
      dbus_message_iter_append_basic(&outer, type, value);
    }
    dbus_message_iter_close_container(&at, &outer);
  }
  void signal() {
    DBusMessage* message = dbus_message_new_signal("/org/freedesktop/portal/desktop",
                                                   "org.freedesktop.portal.Settings", "SettingChanged");
    const char* space = "org.freedesktop.appearance";
    const char* key = "color-scheme";
    dbus_message_append_args(message, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusMessageIter at;
    dbus_message_iter_init_append(message, &at);
    const dbus_uint32_t scheme = scheme_;
    appendVariant(at, DBUS_TYPE_UINT32, &scheme, false);
    reply(message);
  }
  void reply(DBusMessage* message) {
    dbus_connection_send(bus_, message, nullptr);
    // Sending only queues the message, and the flush writes it out now. The queue keeps its own
    // reference, so the caller's is dropped here: a message given to reply must not be used
    // afterwards.
    dbus_connection_flush(bus_);
    dbus_message_unref(message);
  }

  DBusConnection* bus_ = nullptr;
  std::thread serving_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> changed_{false};
};

// How light a picture is: its mean red, green and blue, 0…255.
double lightness(const std::vector<std::uint8_t>& rgba) {
  double sum = 0;
  // Steps over four bytes a pixel and leaves out alpha. A pixel of 30, 60, 90 adds 60 to the sum,
  // which is then divided by the number of pixels.
  for (std::size_t at = 0; at + 3 < rgba.size(); at += 4) sum += (rgba[at] + rgba[at + 1] + rgba[at + 2]) / 3.0;
  return rgba.empty() ? 0 : sum / static_cast<double>(rgba.size() / 4);
}

// Adds the bus, the portal, the help window and the desktop look to the application fixture.
// Members end in reverse order, so the bus, declared first, outlasts its clients.
class DesktopAppearance : public tavlo_program_test::Application {
 protected:
  void TearDown() override {
    // The look goes first, while the application it refers to and the portal still exist. The help
    // window uses the fixture's system and loop, so it too must end before the base class takes
    // those down.
    look_.reset();
    help_.reset();
    portal_.reset();
    Application::TearDown();
  }
  // The project window's and the help window's pictures, named after `scheme`.
  std::pair<double, double> pictures(AppWindowController& game, const std::string& scheme) {
    std::vector<std::uint8_t> project;
    std::vector<std::uint8_t> help;
    EXPECT_TRUE(picture(
        game.window().port(), [&] { game.window().view().forceFrame = true; },
        pictureFile("appearance-" + scheme + "-project.png"), &project));
    EXPECT_TRUE(picture(
        help_->window()->port(), [&] { help_->window()->view().unshownFrame = true; },
        pictureFile("appearance-" + scheme + "-help.png"), &help));
    return {lightness(project), lightness(help)};
  }

  PrivateBus bus_;
  std::unique_ptr<FakePortal> portal_;
  std::unique_ptr<tavlo_app::HelpWindow> help_;
  std::unique_ptr<tavlo_program::DesktopLook> look_;
};

TEST_F(DesktopAppearance, AutomaticFollowsTheDesktopsSchemeInEveryWindow) {
  ASSERT_TRUE(bus_.start()) << "dbus-daemon --session did not start";
  portal_ = std::make_unique<FakePortal>();
  ASSERT_TRUE(portal_->start(bus_.address));
  AppDelegate& app = start();
  const std::string automatic = tvu_prefs_default("tavlo.appearance");
  // The portal must already own its name here, since the dark scheme and the lack of animations
  // are expected as soon as the look exists, before any window opens.
  look_ = std::make_unique<tavlo_program::DesktopLook>(app, tavlo_host::DesktopSettings::connect(bus_.address));
  EXPECT_TRUE(tavlo_app::windowsDark()) << "the portal says dark";
  EXPECT_TRUE(tvu::prefs::reduceMotion()) << "the desktop runs no animations";

  app.openProject(path("Game.tavlo"));
  ASSERT_EQ(app.projects().size(), 1u);
  AppWindowController& game = *app.projects()[0];
  std::string reason;
  help_ = std::make_unique<tavlo_app::HelpWindow>(*system_, app.windows(), loop_,
                                                  tavlo_render::FontSet::create(false, reason), defaults_.get(),
                                                  tavlo_app::HelpWindow::Actions{}, tavlo_host::HostResources::help());
  ASSERT_TRUE(help_->show("contents"));
  ASSERT_TRUE(pumpUntil([&] { return game.window().port().shown() && help_->window()->port().shown(); }));
  const auto [projectDark, helpDark] = pictures(game, "dark");

  portal_->change(2);
  ASSERT_TRUE(pumpUntil([&] {
    // The test's loop moves only when advanced, so each turn steps it by one polling interval. The
    // portal answers on a real thread, and several turns may pass before its change arrives.
    loop_.advance(tavlo_program::kDesktopLookPoll);
    return !tavlo_app::windowsDark();
  })) << "the change to light never came";
  const auto [projectLight, helpLight] = pictures(game, "light");
  // The margin of 40 out of 255 keeps small differences in content from passing as a change of
  // appearance: a dark mean of 50 needs a light one above 90.
  EXPECT_GT(projectLight, projectDark + 40) << "the project window turned light";
  EXPECT_GT(helpLight, helpDark + 40) << "the help window turned light";

  // Light or dark chosen in Settings stands whatever the desktop says.
  tvu_prefs_set("tavlo.appearance", "dark");
  app.preferencesChanged(1, false);
  // The portal still says light at this point, so only the preference can have made the windows
  // dark.
  EXPECT_TRUE(tavlo_app::windowsDark());
  tvu_prefs_set("tavlo.appearance", automatic.c_str());
}

// Without a portal on the bus (or without a bus), the desktop says nothing: light.
TEST_F(DesktopAppearance, ADesktopThatSaysNothingIsLight) {
  ASSERT_TRUE(bus_.start());
  start();
  const auto settings = tavlo_host::DesktopSettings::connect(bus_.address);
  ASSERT_NE(settings, nullptr);
  // Here the bus runs but nobody owns the portal's name: connecting succeeds and both settings
  // come back unsaid. With no bus at all, connect itself gives null, which the look must also
  // accept.
  EXPECT_EQ(settings->scheme(), tavlo_host::DesktopSettings::Scheme::unsaid);
  EXPECT_FALSE(settings->animations().has_value());
  EXPECT_EQ(tavlo_host::DesktopSettings::connect("unix:path=/nonexistent/bus"), nullptr);
  look_ = std::make_unique<tavlo_program::DesktopLook>(*app_, nullptr);
  EXPECT_FALSE(tavlo_app::windowsDark());
}

}  // namespace
