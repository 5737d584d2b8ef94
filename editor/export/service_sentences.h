// English sentences that name a service address. Each is built once from the
// address in service_addresses.h, so its localisation key is the whole
// sentence with the address in it and stays fixed wherever it is shown.
#pragma once

#include <cstdint>
#include <string>

namespace tvu::services {

class Sentence {
 public:
  explicit Sentence(std::string english);
  // The sentence in the current locale; the English text when no table has it.
  const char* text() const;
  const std::string& english() const { return english_; }

 private:
  std::string english_;
  uint64_t hash_;
};

// The export sheet's footer once a web build is ready: names the exporting guide.
const Sentence& webBuildReady();
// The description of the web build row: names the game-hosting site.
const Sentence& webBuildDescription();
// The instant share's description: names the share service.
const Sentence& shareDescription();
// The download sheet's words beside "Share instead?": name the share service.
const Sentence& shareInsteadWords();
// The publish sheet's lead: names the public page site.
const Sentence& pageLead();
// The publish sheet's footer for a younger person: names the game-hosting site.
const Sentence& youngerFooter();

}  // namespace tvu::services
