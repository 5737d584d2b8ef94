// Any path and bytes through an import on a real session: the name and kind
// rules, the batch's file and pixels calls, then its end; one undo must give
// back exactly the files the project had before.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/project/game_session.h"
#include "editor/project/import_batch.h"

namespace {

// The first byte is the path's length, then the path, then two bytes of a
// picture's width and height; the rest is the file's bytes and the pixels.
constexpr std::size_t kHeaderBytes = 1;
constexpr std::size_t kSizeBytes = 2;
constexpr std::size_t kRgbaBytes = 4;

tvu::FileMap withoutSettings(const tvu::FileMap& files) {
  tvu::FileMap kept = files;
  kept.erase(std::string(tvu::game::kSettingsFile));
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes + kSizeBytes) return 0;
  const std::size_t pathLength = std::min<std::size_t>(data[0], size - kHeaderBytes - kSizeBytes);
  const std::string path(reinterpret_cast<const char*>(data + kHeaderBytes), pathLength);
  const std::uint8_t* rest = data + kHeaderBytes + pathLength;
  const int32_t width = rest[0];
  const int32_t height = rest[1];
  const std::uint8_t* bytes = rest + kSizeBytes;
  const std::size_t length = size - kHeaderBytes - pathLength - kSizeBytes;

  tvu::game::Session session;
  const std::string main = "print(1)";
  session.setFile("main.py", reinterpret_cast<const std::uint8_t*>(main.data()), main.size());
  session.setFile("hero.png", bytes, length);
  const tvu::FileMap before = withoutSettings(session.files);

  const std::string name = tvu::importFileName(path.c_str());
  if (name.find('/') != std::string::npos || name.find(':') != std::string::npos) std::abort();
  tvu::importKind(name);

  tvu::ImportBatch batch;
  batch.files = &session.projectFiles();
  if (batch.file(path.c_str(), bytes, length) == tvu::kImportNeedsPixels) {
    const bool enough = std::size_t(width) * std::size_t(height) * kRgbaBytes <= length;
    batch.pixels(path.c_str(), enough ? bytes : nullptr, width, height);
  }
  batch.report();
  const std::uint32_t added = batch.end();
  if (added != batch.end()) std::abort();
  if (added > 0) {
    if (!session.projectFiles().undo()) std::abort();
    if (withoutSettings(session.files) != before) std::abort();
  }
  return 0;
}
