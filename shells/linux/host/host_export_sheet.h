// The model behind the export and share sheet: it tells the core's export
// view (kind 60) what happened, runs builds through HostExport and uploads
// through HostShare, and remembers the file last written and the link last
// shared. Each share attempt and each `forget` takes a new serial, and only
// the current attempt's answer may change the view or report back, so an
// abandoned upload changes nothing. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_view.h"
#include "platform/http/http_session.h"
#include "shells/linux/host/host_export.h"
#include "shells/linux/host/host_share.h"

namespace tavlo_host {

// The failure of a project the session could not pack into an archive.
inline constexpr const char* kNotPackedText = "The project could not be packed";

// The export view's states.
enum : std::uint32_t {
  kExportIdle = 0,
  kExportBuilding = 1,
  kExportReady = 2,  // text: the written file's name
  kExportFailed = 3,  // text: the failure
  kExportSharing = 4,
  kExportShared = 5,  // text: the link
};

// The open-request kind that carries the export view's button names.
inline constexpr std::uint32_t kExportRequestKind = 2;

class HostExportSheet : public std::enable_shared_from_this<HostExportSheet> {
 public:
  using Copy = std::function<void(const std::string& link)>;
  using Done = std::function<void(HostShareResult)>;

  // Over an export view made by someone else, which the model leaves alone at its end.
  static std::shared_ptr<HostExportSheet> over(TVUViewHandle* view, std::uint32_t kind, bool shareable);
  // Over a view of its own, measured by `platform`; none when no view is made.
  static std::shared_ptr<HostExportSheet> make(const TVUPlatform* platform, std::uint32_t kind, bool touch,
                                               bool shareable);
  ~HostExportSheet();
  HostExportSheet(const HostExportSheet&) = delete;
  HostExportSheet& operator=(const HostExportSheet&) = delete;

  TVUViewHandle* view() const { return view_; }
  bool owned() const { return owned_; }

  // Builds a web (0) or Windows (1) export and tells the view; writing the
  // archive is the caller's, which then calls `ready` or `failed`.
  HostExportBuild build(std::uint32_t kind, const std::optional<std::vector<std::uint8_t>>& project,
                        const std::string& name);
  // Builds a share body and uploads it. A failure before the upload reaches
  // `done` at once with kShareUnreadable; the upload's result later on the main
  // loop, unless another attempt or `forget` came in between or the view left
  // the share kind.
  void share(const std::optional<std::vector<std::uint8_t>>& project, const std::string& name,
             std::optional<HostShareServer> server, tavlo_http::Session& session, const tavlo_http::Poster& post,
             Copy copy, Done done);

  void ready(const std::string& file);
  void failed(const std::string& text);
  void idle();
  // An upload still running is ignored from now on.
  void forget();
  // The name of an open request of the view not handed on before; none otherwise.
  std::optional<std::string> answer(const TVUFrame& frame);

  // The export file last written, set by the sheet after a save.
  std::optional<std::string> written;
  // The link of the last successful share.
  const std::optional<std::string>& link() const { return link_; }

 private:
  HostExportSheet(TVUViewHandle* view, bool owned);
  void setUp(std::uint32_t kind, bool shareable);
  void shared(std::int64_t serial, const HostShareResult& result, const Copy& copy, const Done& done);

  TVUViewHandle* view_ = nullptr;
  bool owned_ = false;
  std::uint32_t seen_ = 0;          // serial of the last open request handed on
  std::optional<std::string> link_;
  std::int64_t shareSerial_ = 0;    // advanced by each share attempt and each forget
};

}  // namespace tavlo_host
