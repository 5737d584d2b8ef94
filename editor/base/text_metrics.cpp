// The text-metrics generation counter (main thread only).
#include "editor/base/text_metrics.h"

namespace tvu {
namespace {
uint32_t generation = 1;
}

uint32_t textMetricsGeneration() { return generation; }
void textMetricsChanged() { generation += 1; }

}  // namespace tvu
