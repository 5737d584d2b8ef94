// Any bytes as a settings text whose "art" member is read as the art record,
// written back and read again (the two records must be equal), and as a new
// project's request for starter art.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"

using namespace tvu::art;

namespace {

bool sameRecord(const Record& a, const Record& b) {
  if (a.valid != b.valid || a.style != b.style || a.seed != b.seed || a.palette != b.palette) return false;
  if (a.files.size() != b.files.size() || a.roles.size() != b.roles.size() || a.from.size() != b.from.size()) {
    return false;
  }
  for (size_t i = 0; i < a.files.size(); ++i) {
    if (a.files[i].name != b.files[i].name || a.files[i].hash != b.files[i].hash) return false;
  }
  for (size_t i = 0; i < a.roles.size(); ++i) {
    if (a.roles[i].role != b.roles[i].role || a.roles[i].file != b.roles[i].file) return false;
  }
  for (size_t i = 0; i < a.from.size(); ++i) {
    const FileStyle& x = a.from[i];
    const FileStyle& y = b.from[i];
    if (x.file != y.file || x.style != y.style || x.seed != y.seed) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> text(new char[size]);
  if (size) std::memcpy(text.get(), data, size);
  Record first;
  if (readRecord(text.get(), size, &first)) {
    const std::string settings = "{\"art\":" + writeRecord(first) + "}";
    Record second;
    if (!readRecord(settings.data(), settings.size(), &second)) std::abort();
    // Per-file entries come back in file order; the first record keeps read order.
    std::stable_sort(first.from.begin(), first.from.end(),
                     [](const FileStyle& x, const FileStyle& y) { return x.file < y.file; });
    if (!sameRecord(first, second)) std::abort();
  } else if (first.valid || !first.files.empty() || first.seed != 0) {
    std::abort();
  }
  const std::string terminated(text.get(), size);
  Request request;
  const bool read = readRequest(terminated.c_str(), &request);
  if (request.valid && (!read || request.roles.empty())) std::abort();
  return 0;
}
