// The thumbnailer program's command line: [-s SIZE] INPUT OUTPUT.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavlo_thumbnail {

inline constexpr int kDefaultThumbnailSize = 256;
inline constexpr int kMaxThumbnailSize = 4096;
inline constexpr const char* kThumbnailerUsage = "usage: tavlo-thumbnailer [-s SIZE] INPUT OUTPUT";

struct ThumbnailerArguments {
  int size = kDefaultThumbnailSize;
  std::string input;
  std::string output;
};

// The arguments after the program's name; nothing when they do not fit the usage
// line, with what is wrong, naming the argument, in `wrong` when given.
std::optional<ThumbnailerArguments> parseThumbnailerArguments(std::span<const std::string_view> arguments,
                                                              std::string* wrong = nullptr);

}  // namespace tavlo_thumbnail
