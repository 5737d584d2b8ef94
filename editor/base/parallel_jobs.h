// Independent jobs run on a few threads at once, for work the editor waits on
// (decoding a project's pictures, hashing its sheets) that splits into pieces
// which share nothing but what they read.
#pragma once

#include <cstddef>
#include <functional>

namespace tvu {

// Runs job(0) … job(count - 1), each exactly once, on at most
// min(count, hardware threads, maxThreads) threads, the calling thread one of
// them; returns when every job is done. Jobs run in no set order and at once,
// so each must write only its own result (its own slot of a vector sized
// beforehand) and only read what the others share. A cap of 0 or 1, or a
// single job, runs everything on the calling thread.
void runParallelJobs(size_t count, unsigned maxThreads, const std::function<void(size_t)>& job);

}  // namespace tvu
