/*
 * Works out which names a conversion between an archive and a project folder would not carry over,
 * and words the question that lists them. Both list builders only read their source and return
 * sorted names. An empty list means either that everything comes along or that the source could
 * not be read, so a caller cannot tell the two apart from the list. The question builder takes
 * such a list as it is and checks neither the names nor the source path.
 */
#include "shells/linux/host/conversion_left.h"

#include <algorithm>

#include "editor/capi/tvu.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"

namespace tavlo_host {
namespace {

// Replaces the first occurrence only and leaves the text alone when the key is missing. The
// inserted value is not searched again, so a project whose own name contains the key is shown
// literally.
void replaceIn(std::string& text, const std::string& key, const std::string& value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
}

}  // namespace

std::vector<std::string> leftByUnpacking(const Bytes& archive) {
  const auto content = HostProjectFolder::contentOfArchive(archive);
  if (!content.has_value()) return {};
  std::vector<std::string> left = content->left;
  // What reading the archive left out is left behind as well.
  for (const HostProjectFolder::DroppedEntry& entry : content->dropped) left.push_back(entry.name);
  // Sorted only after the dropped names have joined, so both kinds mix in one order.
  std::sort(left.begin(), left.end());
  return left;
}

std::vector<std::string> leftByPacking(const std::string& folder) {
  const auto files = HostProjectFolder::content(folder);
  const auto entries = tavlo_files::listFolder(folder);
  std::vector<std::string> left;
  if (!files.has_value() || !entries.has_value()) return left;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    if (files->count(entry.name) != 0) continue;
    left.push_back(tavlo_files::isFolder(folder + "/" + entry.name) ? entry.name + "/" : entry.name);
  }
  std::sort(left.begin(), left.end());
  return left;
}

ConversionQuestion leftBehindQuestion(const std::vector<std::string>& left, bool toFolder, const std::string& source) {
  std::string listed;
  // With 12 names the first ten are joined by commas and an ellipsis follows; with exactly ten
  // there is no ellipsis.
  for (std::size_t i = 0; i < left.size() && i < kLeftNamesShown; ++i) listed += (i == 0 ? "" : ", ") + left[i];
  if (left.size() > kLeftNamesShown) listed += ", \u2026";
  // The names lead the alert's text, where the box shows them whole (its title may be cut short).
  std::string info = toFolder ? tvu_words("A project folder holds only the files at its top level whose names don't "
                                          "begin with a dot. “{name}” stays as it is, with them in it.")
                              : tvu_words("A .tavlo file holds only the project's files at the top level of its "
                                          "folder. “{name}” stays as it is, with them in it.");
  // The name goes in after the lookup, so one translation serves every project.
  replaceIn(info, "{name}", tavlo_files::lastComponentOf(source));
  return {tvu_words("These files won't come along"), listed + "\n\n" + info,
          {toFolder ? tvu_words("Convert to Folder") : tvu_words("Convert to .tavlo File"), tvu_words("Cancel")}};
}

}  // namespace tavlo_host
