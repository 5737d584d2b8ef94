// The process-wide text-metrics generation: raised whenever measured text may
// have changed (the host's fonts, the interface language), so every view lays
// out again on its next frame.
#pragma once

#include <cstdint>

namespace tvu {

// Starts at 1.
uint32_t textMetricsGeneration();
void textMetricsChanged();

}  // namespace tvu
