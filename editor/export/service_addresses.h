// The addresses of the web services the editor names: each is written once
// here, and every sentence that names one is built from it, so the sentence's
// localisation key never changes with the place it is shown.
#pragma once

#include <string_view>

namespace tvu::services {

// The instant-share service's host; the host's share endpoint is
// "https://" + kShareHost + "/share".
inline constexpr std::string_view kShareHost = "share.tavlo.app";

// The guide to putting an exported web build online, named when a web build is ready.
inline constexpr std::string_view kExportingGuide = "https://tavlo.app/guides/putting-games-online";

// A well-known site that hosts web games, named in the web build's description.
inline constexpr std::string_view kGameHostingSite = "itch.io";

// The public page site where published games are played.
inline constexpr std::string_view kPageSite = "play.tavlo.app";

// The account service's terms, opened from the sign-in sheet.
inline constexpr std::string_view kTermsPage = "https://tavlo.app/terms";

}  // namespace tvu::services
