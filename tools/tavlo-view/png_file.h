// Writing a canvas as a PNG file: to a temporary file beside it, then renamed,
// so a failed write leaves an earlier picture as it was.
#pragma once

#include <string>

#include "tools/tavlo-view/raster.h"

namespace tavlo_view {

bool writePngFile(const std::string& path, const Canvas& canvas);

}  // namespace tavlo_view
