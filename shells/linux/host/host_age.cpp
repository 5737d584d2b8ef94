// The age check's host side: restoring and storing the core's state and
// telling it the system's region, all behind the core's wish for the check.
#include "shells/linux/host/host_age.h"

#include <cctype>

#include "editor/capi/tvu_age.h"

namespace tavlo_host {

bool HostAge::wanted() { return tvu_age_wanted() != 0; }

// The first variable that is not empty decides alone: with LC_ALL set to "C" the result is empty,
// even if LANG names a territory.
std::string HostAge::systemRegion(const Environment& environment) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment ? environment(name) : nullptr;
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  // language[_TERRITORY][.codeset][@modifier]
  const size_t underscore = locale.find('_');
  if (underscore == std::string::npos) return "";
  const size_t end = locale.find_first_of(".@", underscore);
  // For "de_AT.UTF-8" the underscore is at 2 and the dot at 5, so two characters from 3 give "AT".
  // With no suffix, npos as the length takes the rest.
  const std::string territory = locale.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
  // Numeric areas such as "es_419" are refused and give no region.
  if (territory.size() != 2 || !std::isalpha(static_cast<unsigned char>(territory[0])) ||
      !std::isalpha(static_cast<unsigned char>(territory[1]))) {
    return "";
  }
  std::string out;
  for (const char c : territory) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

void HostAge::start(UserDefaults& defaults, MainLoop& loop, const Environment& environment) {
  if (!wanted()) return;
  defaults_ = &defaults;
  tvu_age_set_state(defaults.text(kKey).value_or("").c_str());
  // Read after the restore but before the country is set: the restored state is not written back,
  // while a change the country causes is stored by the `save` below.
  seen_ = tvu_age_generation();
  tvu_age_set_country(systemRegion(environment).c_str());
  save();
  if (!timer_) {
    // Later starts add no second timer. The callback holds `this`, so the object must live as long
    // as the loop can run it.
    timer_ = true;
    loop.every(kSaveInterval, [this] { save(); });
  }
}

void HostAge::save() {
  if (!wanted() || defaults_ == nullptr) return;
  const unsigned generation = tvu_age_generation();
  if (generation == seen_) return;
  seen_ = generation;
  const std::string state = tvu_age_state();
  if (state.empty()) {
    defaults_->remove(kKey);
  } else {
    defaults_->set(kKey, state);
  }
}

void HostAge::platformSignal(std::optional<int> lower, std::optional<int> upper) {
  if (!wanted()) return;
  // A bound that is not given goes to the core as -1.
  tvu_age_set_signal(1, lower.value_or(-1), upper.value_or(-1));
  save();
}

}  // namespace tavlo_host
