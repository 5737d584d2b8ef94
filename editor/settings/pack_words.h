// What the editor says about a pack of the library: its contents, its licence,
// byte counts, the credit lines of linked packs and the entry by which a
// project links a pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::packs {

struct Pack;

// "512 B", "4.2 KB", "380 KB", "2.5 MB": kilobytes and megabytes of 1000.
std::string sizeWords(uint64_t bytes);
// "2 images · 1 sound" for an installed pack; the catalogue's words otherwise.
std::string summary(const Pack& pack);
// "By North Tiles · CC0 (public domain)".
std::string licenceLine(const Pack& pack);
// One "- " line per pack of the library among the ids, in their order.
std::string creditsText(const std::vector<std::string>& ids);
// {"id","title","version","revision"}: the project settings' link entry.
std::string refJson(const Pack& pack);

}  // namespace tvu::packs
