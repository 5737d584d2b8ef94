// The process-wide registry of voice numbers, oldest first.
#include "editor/settings/view/voice_numbers.h"

#include <algorithm>
#include <vector>

namespace tvu::settings {
namespace {

// Gives each view address a number and keeps the pairs in the order they were handed out, so the
// front is the oldest. Asking again returns the stored number without moving the view back in
// line. The counter moves on with each new entry, so a view that was dropped or forgotten gets a
// different number next time.
struct VoiceOwner {
  const void* view;
  uint32_t number;
};

struct Registry {
  std::vector<VoiceOwner> owners;
  uint32_t next = kFirstVoiceNumber;
};

Registry& registry() {
  static Registry kept;
  return kept;
}

std::vector<VoiceOwner>::iterator findOwner(Registry& r, const void* view) {
  return std::find_if(r.owners.begin(), r.owners.end(), [view](const VoiceOwner& o) { return o.view == view; });
}

}  // namespace

uint32_t voiceNumber(const void* view) {
  Registry& r = registry();
  if (const auto found = findOwner(r, view); found != r.owners.end()) return found->number;
  // At 64 owners the front one leaves before the new one joins, so the list never grows past 64.
  if (r.owners.size() >= kVoiceNumberViews) r.owners.erase(r.owners.begin());
  r.owners.push_back({view, r.next++});
  return r.owners.back().number;
}

uint32_t voiceNumberIfKnown(const void* view) {
  Registry& r = registry();
  const auto found = findOwner(r, view);
  return found != r.owners.end() ? found->number : 0;
}

void forgetVoiceNumber(const void* view) {
  Registry& r = registry();
  if (const auto found = findOwner(r, view); found != r.owners.end()) r.owners.erase(found);
}

}  // namespace tvu::settings
