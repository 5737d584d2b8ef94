// tavlo-thumbnailer: a freedesktop thumbnailer that writes a project archive's cover
// as a PNG. It touches only its input and output, and reports nothing when an archive
// has no usable cover: a file browser simply shows no thumbnail.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/standard_output.h"
#include "shells/linux/thumbnail/cover_thumbnail.h"
#include "shells/linux/thumbnail/thumbnail_png.h"
#include "shells/linux/thumbnail/thumbnailer_arguments.h"

namespace {

constexpr int kExitThumbnail = 0;
constexpr int kExitNoThumbnail = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCannotWrite = 3;

}  // namespace

int main(int argc, char** argv) {
  using namespace tavlo_thumbnail;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::printf("%s\n", kThumbnailerUsage);
    return tavlo_files::finishStandardOutput("tavlo-thumbnailer", kExitThumbnail, kExitCannotWrite);
  }
  std::string wrong;
  const auto parsed = parseThumbnailerArguments(arguments, &wrong);
  if (!parsed) {
    std::fprintf(stderr, "tavlo-thumbnailer: %s\n%s\n", wrong.c_str(), kThumbnailerUsage);
    return kExitUsage;
  }
  const auto thumbnail = coverThumbnail(parsed->input, parsed->size);
  if (!thumbnail) return kExitNoThumbnail;
  const WriteResult written = writeThumbnailPng(*thumbnail, parsed->output);
  if (!written.ok) {
    std::fprintf(stderr, "tavlo-thumbnailer: cannot write %s: %s\n", parsed->output.c_str(), written.reason.c_str());
    return kExitCannotWrite;
  }
  return kExitThumbnail;
}
