// The web addresses of the published texts of the licences that pack
// material is commonly under, which the credits text of an export points to.
#pragma once

#include <string_view>
#include <utility>

namespace tvu::credits {

inline constexpr std::string_view kCc0Address = "https://creativecommons.org/publicdomain/zero/1.0/legalcode";
inline constexpr std::string_view kCcBy3Address = "https://creativecommons.org/licenses/by/3.0/legalcode";
inline constexpr std::string_view kCcBy4Address = "https://creativecommons.org/licenses/by/4.0/legalcode";
inline constexpr std::string_view kOgaBy3Address = "https://opengameart.org/content/oga-by-30-faq";
inline constexpr std::string_view kOgaBy4Address = "https://static.opengameart.org/OGA-BY-4.0.txt";

// Licence id and address; the short id "CC0" names no version, so it has none.
inline constexpr std::pair<std::string_view, std::string_view> kLicenceAddresses[] = {
    {"CC0-1.0", kCc0Address},       {"CC-BY-3.0", kCcBy3Address},   {"CC-BY-4.0", kCcBy4Address},
    {"OGA-BY-3.0", kOgaBy3Address}, {"OGA-BY-4.0", kOgaBy4Address},
};

}  // namespace tvu::credits
