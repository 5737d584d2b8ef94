// The host's side of the core's pack library: where the person's packs live,
// filling the library at start (the shipped packs, the catalogues, the pack
// server's address, the installed packs), fetching the current catalogue and
// downloading and installing single packs, telling the library about
// progress and failures as they happen. Main thread only: network results
// arrive through the session's poster, which runs them on the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_session.h"
#include "shells/linux/host/resources/pack_places.h"

namespace tavlo_host {

class MainLoop;
class UserDefaults;

// Result codes of a download, and the reasons given to the library.
enum : std::uint32_t {
  kPackInstalled = 0,
  kPackNetworkFailed = 1,
  kPackServerFailed = 2,  // a status of 300 or more, an empty or oversized answer
  kPackRefused = 3,       // a digest or the manifest's id did not match the catalogue
  kPackNotWritten = 4,
  kPackNotStarted = 5,    // already running, not downloadable, or a bad address
};

// The catalogue's name on the pack server and in the packs folder.
inline constexpr const char* kPacksCatalogueName = "Packs.json";
// The user default that names the pack server, and the variable read without it.
inline constexpr const char* kPacksBaseDefault = "TavloPacksBase";
inline constexpr const char* kPacksBaseVariable = "TAVLO_PACKS_BASE";
// Least seconds between two catalogue fetches that are not forced.
inline constexpr double kPacksRefreshInterval = 300;
// Seconds of silence before a catalogue fetch gives up.
inline constexpr double kCatalogueTimeout = 60;
// The largest catalogue taken; the pack files are bounded by the catalogue's sizes.
inline constexpr std::uint64_t kMaxCatalogueBytes = 16ull << 20;

// What a finished request means to a download: 0, 1 (the network) or 2 (the server).
std::uint32_t packRequestResult(const tavlo_http::Response& response);

class HostPacks {
 public:
  using Done = std::function<void(std::uint32_t)>;

  // "$XDG_DATA_HOME/Tavlo/Packs", unless replaced.
  static std::string folder();
  // Replaces the folder (tests); empty goes back to the XDG one.
  static void setFolder(std::string folder);
  // The saved copy of the last catalogue the library accepted.
  static std::string goodCatalogue() { return folder() + "/" + kPacksCatalogueName; }

  // The loop whose clock spaces the catalogue fetches, and the defaults the
  // server's address is read from; set at start. Without a loop the monotonic
  // clock is read; without defaults the key counts as absent.
  static void attach(MainLoop* loop, const UserDefaults* defaults);

  // Adds every pack that ships with the application to the pack library
  // (`shippedPacks`). A pack whose manifest or archive cannot be found or read
  // is passed over.
  static void loadShipped();
  // The person's library: the shipped catalogue, the saved good catalogue,
  // the server's address and each installed pack.
  static void load();

  // The file of that name inside the packs folder when one is there.
  static std::optional<std::string> url(const std::string& name);
  // Ids with both "<id>.tavlopack" and "<id>.json" in the packs folder, ascending.
  static std::vector<std::string> installedIDs();

  // Starts a catalogue fetch; false (and done(0)) when one runs, or when an
  // unforced one is not allowed or too soon, or the address is bad. `done`
  // later gets the number of entries the library took, 0 for any failure.
  static bool refresh(bool force, tavlo_http::Session& session, Done done = {});
  // Downloads and installs one pack; `done` gets its result code. The
  // session must outlive the download.
  static void download(const std::string& id, tavlo_http::Session& session, Done done = {});

  // Process-wide settings and hooks.
  static double& refreshInterval();
  static bool& fetches();
  // Run in order after a pack was installed, with its id.
  static std::vector<std::function<void(const std::string&)>>& onInstalled();
  // Run in order after every change reported to the library.
  static std::vector<std::function<void()>>& onChange();

  static bool fetching();
  static bool downloading(const std::string& id);

  // Forgets fetches, downloads, hooks and settings (tests); results of
  // requests started before are ignored.
  static void forgetProcessState();
};

}  // namespace tavlo_host
