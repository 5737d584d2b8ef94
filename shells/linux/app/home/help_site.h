// The product's web pages that help commands open: the help, the reference
// and the release notes, in the interface's language.
#pragma once

#include <optional>
#include <string>

namespace tavlo_app {

inline constexpr const char* kWebSiteRoot = "https://tavlo.app/";

// The page of a help command for a locale code; none for any other command.
std::optional<std::string> helpSiteURL(const std::string& command, const std::string& locale);

}  // namespace tavlo_app
