// The export sheet's model: builds, shares and what the view is told.
#include "shells/linux/host/host_export_sheet.h"

#include <chrono>
#include <utility>

#include "editor/capi/tvu_export.h"
#include "editor/capi/tvu_settings.h"

namespace tavlo_host {

HostExportSheet::HostExportSheet(TVUViewHandle* view, bool owned) : view_(view), owned_(owned) {}

HostExportSheet::~HostExportSheet() {
  if (owned_) tvu_view_destroy(view_);
}

void HostExportSheet::setUp(std::uint32_t kind, bool shareable) {
  tvu_view_export_set_share(view_, shareable ? 1 : 0);
  tvu_view_export_setup(view_, kind);
}

std::shared_ptr<HostExportSheet> HostExportSheet::over(TVUViewHandle* view, std::uint32_t kind, bool shareable) {
  // The constructor is private, which rules out make_shared. The object still has to be held by a
  // shared_ptr, because `share` relies on weak_from_this.
  std::shared_ptr<HostExportSheet> sheet(new HostExportSheet(view, false));
  sheet->setUp(kind, shareable);
  return sheet;
}

std::shared_ptr<HostExportSheet> HostExportSheet::make(const TVUPlatform* platform, std::uint32_t kind, bool touch,
                                                       bool shareable) {
  TVUViewHandle* view = tvu_view_create(TVU_VIEW_EXPORT, platform);
  if (view == nullptr) return nullptr;
  std::shared_ptr<HostExportSheet> sheet(new HostExportSheet(view, true));
  if (touch) tvu_view_set_touch(view, 1);
  sheet->setUp(kind, shareable);
  return sheet;
}

HostExportBuild HostExportSheet::build(std::uint32_t kind, const std::optional<std::vector<std::uint8_t>>& project,
                                       const std::string& name) {
  if (!project) {
    tvu_view_export_set_state(view_, kExportFailed, kNotPackedText);
    HostExportBuild none;
    none.error = kNotPackedText;
    return none;
  }
  HostExportBuild made = HostExport::build(kind, *project, name, std::chrono::system_clock::now());
  // Passed on for a failed build too, where it is empty, so that the warning of an earlier build
  // is not left standing.
  tvu_view_export_set_warning(view_, made.warning.c_str());
  if (made.zip) {
    tvu_view_export_set_game(view_, made.game.c_str());
  } else {
    tvu_view_export_set_state(view_, kExportFailed, made.error.c_str());
  }
  return made;
}

void HostExportSheet::share(const std::optional<std::vector<std::uint8_t>>& project, const std::string& name,
                            std::optional<HostShareServer> server, tavlo_http::Session& session,
                            const tavlo_http::Poster& post, Copy copy, Done done) {
  // Taken before any check, so even an attempt that fails at once makes the answer of an earlier
  // upload stale.
  const std::int64_t serial = ++shareSerial_;
  // From here until this attempt succeeds, `link` gives nothing, not the link of an earlier share.
  link_.reset();
  // Holds `done` by reference, so it may run only before `done` is moved into the upload's
  // callback below.
  const auto unbuilt = [&done] {
    if (!done) return;
    HostShareResult result;
    result.code = kShareUnreadable;
    done(result);
  };
  if (!project) {
    tvu_view_export_set_state(view_, kExportFailed, kNotPackedText);
    unbuilt();
    return;
  }
  HostExportBuild body = HostExport::build(TVU_EXPORT_SHARE, *project, name, std::chrono::system_clock::now());
  tvu_view_export_set_warning(view_, body.warning.c_str());
  if (!body.zip) {
    tvu_view_export_set_state(view_, kExportFailed, body.error.c_str());
    unbuilt();
    return;
  }
  tvu_view_export_set_game(view_, body.game.c_str());
  tvu_view_export_set_state(view_, kExportSharing, nullptr);
  // The upload holds the model weakly: a closed sheet is neither kept nor touched.
  HostShare::upload(std::move(*body.zip), std::move(server), session, post,
                    [weak = weak_from_this(), serial, copy = std::move(copy),
                     done = std::move(done)](HostShareResult result) {
                      // The locked pointer keeps the model alive for the whole call, even if
                      // `copy` or `done` lets go of the last other reference.
                      if (const auto sheet = weak.lock()) sheet->shared(serial, result, copy, done);
                    });
}

// Takes an upload's result on behalf of the attempt that started it. If a share took serial 1 and
// `forget` then advanced the count to 2, the answer still carries 1 and is dropped here, with
// neither `copy` nor `done` called.
void HostExportSheet::shared(std::int64_t serial, const HostShareResult& result, const Copy& copy, const Done& done) {
  if (serial != shareSerial_ || tvu_view_export_kind(view_) != TVU_EXPORT_SHARE) return;
  if (!result.shared()) {
    tvu_view_export_set_state(view_, kExportFailed, result.words().c_str());
  } else if (isShareLink(result.link)) {
    // Stored before the two uses below, which both read the text from `link_`.
    link_ = result.link;
    if (copy) copy(*link_);
    tvu_view_export_set_state(view_, kExportShared, link_->c_str());
  } else {
    // The upload counts as shared but its link does not pass isShareLink, so the view shows a
    // failure and `link_` stays empty. `done` still receives the result as it came.
    tvu_view_export_set_state(view_, kExportFailed, tvu_share_words(kShareFailed, 200));
  }
  if (done) done(result);
}

void HostExportSheet::ready(const std::string& file) { tvu_view_export_set_state(view_, kExportReady, file.c_str()); }

void HostExportSheet::failed(const std::string& text) {
  tvu_view_export_set_state(view_, kExportFailed, text.c_str());
}

void HostExportSheet::idle() { tvu_view_export_set_state(view_, kExportIdle, nullptr); }

// The upload itself is not stopped; advancing the serial makes its answer fail the check in
// `shared`.
void HostExportSheet::forget() { ++shareSerial_; }

// Lets a caller pass in frame after frame and act once per request: if serial 4 arrives in three
// frames running, the first gives the name and the other two give none. Serial 0 stands for no
// request.
std::optional<std::string> HostExportSheet::answer(const TVUFrame& frame) {
  if (frame.open_kind != kExportRequestKind || frame.open_serial == 0 || frame.open_serial == seen_) {
    return std::nullopt;
  }
  // Recorded before the name is looked at, so a request without a name is used up as well.
  seen_ = frame.open_serial;
  if (frame.open_name == nullptr) return std::nullopt;
  return std::string(frame.open_name);
}

}  // namespace tavlo_host
