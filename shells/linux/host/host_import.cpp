/*
 * Takes files from disk to the core's import batch and brings back what the batch added and
 * refused. Reading keeps one record a path even on failure, so that feeding the batch can report
 * the unreadable ones. A picture the core answers it cannot read is decoded here and sent again as
 * pixels under the same name. The batch has to be ended before its results are read, and freed
 * after.
 */
#include "shells/linux/host/host_import.h"

#include "platform/files/bounded_read.h"
#include "shells/linux/host/core_bytes.h"

namespace tavlo_host {
namespace {

enum : int { kNeedsDecoding = 2 };

}  // namespace

std::string HostImport::Result::title() {
  const char* title = tvu_import_title();
  return title != nullptr ? title : "";
}

std::vector<HostImport::File> HostImport::read(const std::vector<std::string>& paths) {
  std::vector<File> files;
  files.reserve(paths.size());
  for (const std::string& path : paths) {
    File file;
    // Trailing slashes go first, or the last component would be empty: "/a/b.png/" gives "b.png".
    std::string name = path;
    while (name.size() > 1 && name.ends_with('/')) name.pop_back();
    const std::size_t slash = name.rfind('/');
    file.name = slash == std::string::npos ? name : name.substr(slash + 1);
    std::vector<std::uint8_t> bytes;
    if (tavlo_files::readFileBounded(path, CoreBytes::kMaxCount, bytes) == tavlo_files::ReadOutcome::Read) {
      file.data = std::move(bytes);
    }
    files.push_back(std::move(file));
  }
  return files;
}

HostImport::Result HostImport::run(const std::vector<File>& files, TVUGame* into) {
  Result result;
  TVUImport* batch = tvu_import_begin(into);
  if (batch == nullptr) return result;
  for (const File& file : files) {
    const char* name = file.name.c_str();
    // No bytes with a length of 1 is the batch's mark of a file that could not be read.
    const auto answer = file.data ? CoreBytes::with(*file.data, [&](const std::uint8_t* bytes, std::uint32_t count) {
      return tvu_import_file(batch, name, bytes, count);
    })
                                  : std::nullopt;
    // No answer means there was no data, or CoreBytes::with did not make the call; both are
    // reported as unreadable.
    if (!answer) {
      tvu_import_file(batch, name, nullptr, 1);
      continue;
    }
    if (*answer != kNeedsDecoding) continue;
    if (const auto picture = decodeRGBA(*file.data)) {
      tvu_import_pixels(batch, name, picture->rgba.data(), static_cast<int>(picture->width),
                        static_cast<int>(picture->height));
    } else {
      // Null pixels of size 0 by 0 stand for a picture that could not be decoded here either.
      tvu_import_pixels(batch, name, nullptr, 0, 0);
    }
  }
  tvu_import_end(batch);
  for (int index = 0;; ++index) {
    const char* added = tvu_import_added(batch, index);
    if (added == nullptr) break;
    // The name is copied, as is the report below, because the batch is freed before the result is
    // returned.
    result.added.emplace_back(added);
  }
  if (const char* report = tvu_import_report(batch)) result.report = report;
  tvu_import_free(batch);
  return result;
}

std::vector<std::string> HostImport::extensions() {
  std::vector<std::string> extensions;
  const std::string_view types = tvu_import_types() != nullptr ? tvu_import_types() : "";
  std::size_t start = 0;
  while (start <= types.size()) {
    // Without a further comma the piece runs to the end. For ".png,.wav" the pieces start at 0 and
    // 5, give "png" and "wav", and the next start, 10, is past the size 9 and ends the loop.
    const std::size_t comma = std::min(types.find(',', start), types.size());
    const std::string_view piece = types.substr(start, comma - start);
    if (!piece.empty()) extensions.emplace_back(piece.substr(1));
    start = comma + 1;
  }
  return extensions;
}

}  // namespace tavlo_host
