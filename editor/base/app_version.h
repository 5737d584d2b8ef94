// The version of this build of the editor, as every part of it states it: the
// version stamp's "wrote", the assistant server, the news and `--version`. It is
// never older than the newest feature this build can read (a project using
// anything this build offers must open in it without the newer-version notice).
#pragma once

namespace tvu {

inline constexpr const char* kAppVersion = "26.8";

}  // namespace tvu
