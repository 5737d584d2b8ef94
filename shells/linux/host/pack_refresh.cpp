// Fetching the pack catalogue and keeping the last good copy.
#include <filesystem>
#include <span>

#include "editor/capi/tvu_packs.h"
#include "platform/files/atomic_file.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/pack_state.h"

namespace tavlo_host {
namespace {

// The library's good catalogue into the packs folder, unless the file holds
// it already: an unchanged catalogue leaves the file untouched.
void saveGoodCatalogue() {
  std::uint32_t length = 0;
  const char* text = tvu_packs_catalogue_good(&length);
  // Without a good catalogue the saved file stays as it was.
  if (text == nullptr || length == 0) return;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text), length);
  const std::string file = HostPacks::goodCatalogue();
  if (const auto saved = tavlo_files::readWholeFile(file)) {
    // With both ends given, std::equal compares lengths as well, so a saved file that is only the
    // beginning of the new catalogue does not pass as equal.
    if (std::equal(saved->begin(), saved->end(), bytes.begin(), bytes.end())) return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(HostPacks::folder(), ignored);
  tavlo_files::replaceFileAtomically(file.c_str(), bytes);
}

// The fetching mark is cleared first, so `done` may start another refresh. A failed request, an
// empty body and a catalogue the library takes nothing from all report 0; only a count above 0
// saves the file and runs the change listeners.
void fetched(const tavlo_http::Response& response, const HostPacks::Done& done) {
  PackState& state = packState();
  state.fetching = false;
  std::uint32_t taken = 0;
  if (packRequestResult(response) == 0 && !response.body.empty()) {
    taken = CoreBytes::with(response.body, [](const std::uint8_t* bytes, std::uint32_t length) {
              return tvu_packs_catalogue_fetched(reinterpret_cast<const char*>(bytes), length);
            }).value_or(0);
  }
  if (taken > 0) {
    saveGoodCatalogue();
    runPackChanges();
  }
  if (done) done(taken);
}

}  // namespace

// True when a request was sent; `done` then gets the count later. On a refusal `done` is called
// with 0 before this returns false.
bool HostPacks::refresh(bool force, tavlo_http::Session& session, Done done) {
  PackState& state = packState();
  const auto refuse = [&done] {
    if (done) done(0);
    return false;
  };
  // This holds for a forced refresh too: only one fetch runs at a time.
  if (state.fetching) return refuse();
  const double now = packClock();
  // Unforced, a fetch needs fetching turned on and the interval passed. With an interval of 600, a
  // fetch begun at 1000 blocks one at 1500 (500 < 600) but not one at 1600. The first has no
  // lastFetch and passes.
  if (!force && (!state.fetches || (state.lastFetch && now - *state.lastFetch < state.refreshInterval))) {
    return refuse();
  }
  HostGame::packsLoaded();
  const std::string address = std::string(tvu_packs_base()) + kPacksCatalogueName;
  if (!tavlo_http::isWebAddress(address)) return refuse();
  state.fetching = true;
  // Set at the start whatever the outcome, so a failed fetch also holds off the next unforced one.
  state.lastFetch = now;
  tavlo_http::Request request;
  request.url = address;
  request.timeout = kCatalogueTimeout;
  request.maxBody = kMaxCatalogueBytes;
  session.send(std::move(request), {}, [era = state.era, done = std::move(done)](tavlo_http::Response response) {
    // The answer belongs to a forgotten state: the new one's fetching mark is left alone and
    // `done` is not called.
    if (packState().era != era) return;
    fetched(response, done);
  });
  return true;
}

}  // namespace tavlo_host
