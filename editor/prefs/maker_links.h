// The maker's addresses that the settings view's About page shows and opens,
// kept in one block. They stand under "example.com" until the real ones are
// supplied; nothing else in the tree names them.
#pragma once

// The mail address is also the tail of its "mailto:" link, so it is a literal to join.
#define TVU_MAKER_MAIL "hello@example.com"

namespace tvu::prefs::maker {

inline constexpr const char* kDomain = "example.com";
inline constexpr const char* kWebSite = "https://example.com";
inline constexpr const char* kHelp = "https://example.com/help";
inline constexpr const char* kMail = TVU_MAKER_MAIL;
inline constexpr const char* kMailLink = "mailto:" TVU_MAKER_MAIL;
inline constexpr const char* kSocialHandle = "@example.com";
inline constexpr const char* kSocialProfile = "https://bsky.app/profile/example.com";
inline constexpr const char* kTerms = "https://example.com/terms";
inline constexpr const char* kPrivacy = "https://example.com/privacy";

}  // namespace tvu::prefs::maker
