// Downloading one pack: its manifest, then its archive with progress, then
// the library's checks and the two files in the packs folder.
#include <unistd.h>

#include <filesystem>

#include "editor/capi/tvu_packs.h"
#include "platform/files/atomic_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/pack_state.h"

namespace tavlo_host {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What a download keeps between its steps; the library's texts are copied,
// as they last only until its next call.
struct Download {
  std::string id;
  std::string archiveUrl;
  std::string manifestUrl;
  // The promised length of the archive: the limit on its request's body and the total in progress
  // reports.
  std::uint64_t size = 0;
  std::uint64_t manifestSize = 0;
  // The era in which the download began; its callbacks do nothing once PackState has moved to
  // another.
  std::uint64_t era = 0;
  HostPacks::Done done;
  Bytes manifest;
};
using DownloadPointer = std::shared_ptr<Download>;

// The one end of a started download, good or bad. The id leaves `downloading` first, so `done` may
// start the same pack again, and its progress token goes too, so late reports find none. Change
// listeners run before `done`.
void finish(const Download& download, std::uint32_t code) {
  PackState& state = packState();
  state.downloading.erase(download.id);
  state.progressObservers.erase(download.id);
  if (code != kPackInstalled) tvu_packs_download_failed(download.id.c_str(), static_cast<std::uint8_t>(code));
  runPackChanges();
  if (download.done) download.done(code);
}

// The code of a finished file request: an empty answer is the server's failure.
std::uint32_t fileResult(const tavlo_http::Response& response) {
  const std::uint32_t code = packRequestResult(response);
  if (code == kPackInstalled && response.body.empty()) return kPackServerFailed;
  return code;
}

// Hands both byte ranges to the library in one call, so the two `with` calls are nested. Each can
// come back without a value; the inner one is turned into kPackRefused at once, which leaves a
// plain code for the outer one to carry.
std::uint32_t install(const Download& download, const Bytes& archive) {
  const auto answer = CoreBytes::with(download.manifest, [&](const std::uint8_t* text, std::uint32_t textLength) {
    return CoreBytes::with(archive, [&](const std::uint8_t* bytes, std::uint32_t length) {
             return tvu_packs_install(download.id.c_str(), reinterpret_cast<const char*>(text), textLength, bytes,
                                      length);
           }).value_or(kPackRefused);
  });
  return answer.value_or(kPackRefused);
}

// The archive is written first and the manifest last, so a manifest newly put in place has its
// archive beside it. False when the folder cannot be made or either file cannot be written.
bool writeFiles(const Download& download, const Bytes& archive) {
  const std::string folder = HostPacks::folder();
  const std::string archiveFile = folder + "/" + download.id + ".tavlopack";
  const std::string manifestFile = folder + "/" + download.id + ".json";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && tavlo_files::replaceFileAtomically(archiveFile.c_str(), archive) &&
      tavlo_files::replaceFileAtomically(manifestFile.c_str(), download.manifest)) {
    return true;
  }
  // Without its manifest the archive is no installed pack, only clutter.
  ::unlink(archiveFile.c_str());
  return false;
}

// The library judges the archive before anything reaches the disk, so a refused pack leaves no
// files. The onInstalled callbacks run only after both files are written, and finish comes last on
// every path.
void archiveArrived(const DownloadPointer& download, const tavlo_http::Response& response) {
  if (const std::uint32_t code = fileResult(response); code != kPackInstalled) return finish(*download, code);
  if (const std::uint32_t code = install(*download, response.body); code != kPackInstalled) {
    return finish(*download, code);
  }
  if (!writeFiles(*download, response.body)) return finish(*download, kPackNotWritten);
  // A copy, so that a callback may add to or clear the list without upsetting this walk.
  const auto callbacks = packState().onInstalled;
  for (const auto& callback : callbacks) {
    if (callback) callback(download->id);
  }
  finish(*download, kPackInstalled);
}

void fetchArchive(const DownloadPointer& download, tavlo_http::Session& session) {
  PackState& state = packState();
  // A fresh token for each archive request. If a pack is downloaded again, a late report of the
  // earlier request carries the old number and is dropped.
  const std::uint64_t observer = state.nextObserver++;
  state.progressObservers[download->id] = observer;
  tavlo_http::Request request;
  request.url = download->archiveUrl;
  // An archive longer than promised fails as tooLarge, which packRequestResult counts as the
  // server's failure.
  request.maxBody = download->size;
  auto progress = [download, observer](std::uint64_t received, std::uint64_t) {
    PackState& now = packState();
    const auto found = now.progressObservers.find(download->id);
    // Three ways a report is stale: the state was forgotten, the download has finished, or a newer
    // one of the same id has taken its place.
    if (now.era != download->era || found == now.progressObservers.end() || found->second != observer) return;
    tvu_packs_download_progress(download->id.c_str(), received, download->size);
    runPackChanges();
  };
  session.send(std::move(request), std::move(progress), [download](tavlo_http::Response response) {
    // After a change of era nothing is touched, and `done` is not called either.
    if (packState().era != download->era) return;
    archiveArrived(download, response);
  });
}

}  // namespace

// Refusals call `done` with kPackNotStarted before returning. Otherwise the manifest is requested
// here, its answer starts fetchArchive, and that answer goes to archiveArrived. The session is
// held by reference until the manifest arrives, so it must outlive that request.
void HostPacks::download(const std::string& id, tavlo_http::Session& session, Done done) {
  PackState& state = packState();
  // Holds `done` by reference, so it calls whatever the parameter contains at that moment.
  const auto refuse = [&done] {
    if (done) done(kPackNotStarted);
  };
  // One download of a pack at a time; the running one goes on undisturbed.
  if (state.downloading.count(id) != 0) return refuse();
  TVUPackRemote remote{};
  if (tvu_packs_remote(id.c_str(), &remote) != 1) return refuse();
  auto download = std::make_shared<Download>();
  download->id = id;
  download->archiveUrl = remote.url != nullptr ? remote.url : "";
  download->manifestUrl = remote.manifest_url != nullptr ? remote.manifest_url : "";
  download->size = remote.size;
  download->manifestSize = remote.manifest_size;
  download->era = state.era;
  download->done = std::move(done);
  // The id names the files written into the packs folder.
  if (!isResourceName(id) || id.find('/') != std::string::npos || !tavlo_http::isWebAddress(download->archiveUrl) ||
      !tavlo_http::isWebAddress(download->manifestUrl)) {
    // The callback was moved into the download above; without moving it back, refuse would find it
    // empty and the caller would hear nothing.
    done = std::move(download->done);
    return refuse();
  }
  state.downloading.insert(id);
  tvu_packs_download_progress(id.c_str(), 0, download->size);
  runPackChanges();

  tavlo_http::Request request;
  request.url = download->manifestUrl;
  request.maxBody = download->manifestSize;
  session.send(std::move(request), {}, [download, &session](tavlo_http::Response response) {
    if (packState().era != download->era) return;
    if (const std::uint32_t code = fileResult(response); code != kPackInstalled) return finish(*download, code);
    // Kept before the archive is asked for, since install and writeFiles both need the manifest
    // once the archive is there.
    download->manifest = std::move(response.body);
    fetchArchive(download, session);
  });
}

}  // namespace tavlo_host
