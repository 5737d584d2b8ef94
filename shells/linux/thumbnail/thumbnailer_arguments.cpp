// Reading the thumbnailer's arguments; SIZE must be a whole number of pixels in range.
#include "shells/linux/thumbnail/thumbnailer_arguments.h"

#include <charconv>
#include <utility>
#include <vector>

namespace tavlo_thumbnail {

// Walks the arguments once from left to right, taking the value after -s as the size and gathering
// whatever is not an option in order, so -s may stand before, between or after the two files and
// the last -s wins. A lone "-" counts as a file. Each refusal ends the walk at once, and the files
// are counted after it, so a bad option is reported ahead of a surplus file.
std::optional<ThumbnailerArguments> parseThumbnailerArguments(std::span<const std::string_view> arguments,
                                                              std::string* wrong) {
  const auto refuse = [wrong](std::string why) -> std::optional<ThumbnailerArguments> {
    if (wrong != nullptr) *wrong = std::move(why);
    return std::nullopt;
  };
  ThumbnailerArguments result;
  std::vector<std::string_view> files;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-s") {
      if (++i == arguments.size()) return refuse("-s needs a SIZE");
      const std::string_view text = arguments[i];
      int size = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
      // from_chars stops at the first character it cannot use, so the end is checked too: "128px"
      // reads 128, stops at "p" and is refused. An empty text or "+5" is an error, and "-5" reads
      // well but fails the range.
      if (error != std::errc{} || end != text.data() + text.size() || size < 1 || size > kMaxThumbnailSize) {
        return refuse("-s needs a SIZE from 1 to " + std::to_string(kMaxThumbnailSize) + ", not '" +
                      std::string(text) + "'");
      }
      result.size = size;
    } else if (argument.size() > 1 && argument.front() == '-') {
      return refuse("unknown option '" + std::string(argument) + "'");
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() > 2) return refuse("one INPUT and one OUTPUT, not also '" + std::string(files[2]) + "'");
  if (files.size() != 2 || files[0].empty() || files[1].empty()) return refuse("INPUT and OUTPUT are needed");
  result.input = files[0];
  result.output = files[1];
  return result;
}

}  // namespace tavlo_thumbnail
