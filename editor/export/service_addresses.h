// The addresses of the web services the editor names: each is written once
// here, and every sentence that names one is built from it, so the sentence's
// localisation key never changes with the place it is shown.
#pragma once

#include <string_view>

namespace tvu::services {

// The instant-share service's host; the host's share endpoint is
// "https://" + kShareHost + "/share".
inline constexpr std::string_view kShareHost = "share.tavlo.app";

}  // namespace tvu::services
