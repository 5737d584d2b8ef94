// The interface shader: every instance a four-vertex quad, its coverage from a
// signed distance (rounded rectangles), a distance along and across (lines), the
// glyph atlas (text) or a picture, with a one-pixel ramp, in premultiplied colour.
#pragma once

#include "platform/gpu/gpu_device.h"

namespace tavlo_render {

// The pipeline's description: sources, six vec4 attributes per instance, the three
// uniform vec4s, the atlas at unit 0 and the picture at unit 1.
tavlo_gpu::PipelineDescription interfacePipeline();

}  // namespace tavlo_render
