// The voice numbers of views that play sounds through a session's audition
// voice: the owner tag of their plays, so each can tell whether the sound
// playing is its own. A process-wide registry of the last 64 views asked,
// main thread only.
#pragma once

#include <cstdint>

namespace tvu::settings {

// The first number handed out; each new view gets the next.
inline constexpr uint32_t kFirstVoiceNumber = 0x50000000u;
// Views remembered; the oldest is dropped for a new one.
inline constexpr uint32_t kVoiceNumberViews = 64;

// The view's number, given on its first ask (and again after it was dropped).
uint32_t voiceNumber(const void* view);
// The view's number while it is remembered; 0 otherwise.
uint32_t voiceNumberIfKnown(const void* view);
// A view that goes away leaves the registry, so a later one at its address starts afresh.
void forgetVoiceNumber(const void* view);

}  // namespace tvu::settings
