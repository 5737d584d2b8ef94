// The game renderer's five GLSL 3.30 core programs: the scene of the game's quads,
// the bright pass, the blur, the present pass with the post effects and the flash.
#pragma once

#include "platform/gpu/gpu_device.h"

namespace tavlo_render {

// Uniform vec4s each program reads.
inline constexpr int kGameMatricesVec4s = 8;  // view, then projection, each column by column
inline constexpr int kGameEffectsVec4s = 2;   // bloom, scanlines, curvature, vignette | aberration, rows, 0, 0
inline constexpr int kGameStepVec4s = 1;      // one texel of the bloom target along the blur
inline constexpr int kGameFlashVec4s = 1;     // r, g, b, a

// Texture units: unit 0 samples linearly, unit 1 by nearest texel.
inline constexpr int kGameLinearUnit = 0;
inline constexpr int kGameNearestUnit = 1;

tavlo_gpu::PipelineDescription gameScenePipeline();
tavlo_gpu::PipelineDescription gameBrightPipeline();
tavlo_gpu::PipelineDescription gameBlurPipeline();
tavlo_gpu::PipelineDescription gamePresentPipeline();
tavlo_gpu::PipelineDescription gameFlashPipeline();

}  // namespace tavlo_render
