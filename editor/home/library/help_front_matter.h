// The two filters that run on a help source before it is parsed: the front
// matter block of "key: value" lines between "---" lines, and the flag
// sections that hold passages about features this build shows or hides.
#pragma once

#include <string>
#include <string_view>

namespace tvu::help {

// The value of `key` in the text's front matter, or empty. `body`, when given,
// receives the text after the front matter, or the whole text when there is no
// complete front matter.
std::string frontMatter(std::string_view text, std::string_view key, std::string_view* body = nullptr);

using FlagShown = bool (*)(std::string_view name);

// The text without the lines of hidden flag sections and without the marker lines.
std::string withFlags(std::string_view text, FlagShown shown);

// Whether a flag section of that name shows in this build.
bool flagShown(std::string_view name);

}  // namespace tvu::help
