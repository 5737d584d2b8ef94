// What the application settings view takes from subsystems that sit above it or
// are not built yet: the key text of a command, the shared slider, the names of
// the assistant clients, and the account, age and publishing services of its
// dormant account page. Each owner registers its members when it lands; until
// then the defaults answer as this build does (no account, nothing published).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu::prefs {

struct AccountDevice {
  std::string id;
  std::string name;
  std::string platform;  // "mac", "ipad", "windows", "web"
  std::string lastSeen;  // ISO 8601
  bool current = false;
};

struct AccountState {
  uint32_t serial = 0;  // moves when a data download has been saved
  std::string name;
  std::string email;
  bool news = false;
  bool closed = false;
  std::string deletionTime;  // ISO 8601
  std::vector<AccountDevice> devices;
  bool devicesLoaded = false;
};

// Display states of a published page (`pageShown`); the others are live.
enum PageShown : uint32_t { kPageBeingMade = 3, kPageUnpublished = 6, kPageTakenDown = 7, kPageFailed = 8 };

struct PublishedPage {
  std::string id;
  std::string title;
  std::string address;
  std::string visibility;  // "private" or "link"
  bool hidden = false;
  uint32_t state = 0;     // the server's state, read through pageShown
  uint32_t review = 0;    // the review state, read through the review words
  std::string reason;     // the take-down reason code
  std::string published;  // ISO 8601
  std::string takenDown;  // ISO 8601
  bool codeReadable = false;
};

// Account view states that count as signed in; 8 with a deletion pending.
enum AccountView : uint32_t {
  kAccountSignedIn = 2,
  kAccountActive = 7,
  kAccountDeleting = 8,
  kAccountGoneDeleting = 9
};
inline bool signedIn(uint32_t view) {
  return view == kAccountSignedIn || view == kAccountActive || view == kAccountDeleting;
}

struct SettingsServices {
  // Appends the display text of a command's key chords on a platform; nothing for an unknown command.
  void (*commandKeys)(const char* command, uint32_t platform, std::string* out);
  // The shared horizontal slider: track, fill to the fraction (0 to 1) and knob.
  void (*drawSlider)(const kit::Painter& p, float x0, float y0, float x1, float y1, float fraction, bool flag,
                     const kit::State& state);
  // The display name of an assistant client.
  std::string (*clientApp)(const char* name);

  bool (*accountBuilt)();
  uint32_t (*accountGeneration)();
  uint32_t (*accountView)();
  const AccountState& (*accountState)();
  const char* (*accountError)();
  void (*askDevices)();
  void (*signOut)();
  void (*signOutDevice)(const char* id);
  void (*setNews)(bool on);
  void (*deleteAccount)();
  void (*keepAccount)();
  void (*downloadData)();
  uint32_t (*accountAge)();
  bool (*younger)();
  std::string (*signInErrorWords)(const char* code, bool flag);

  bool (*publishBuilt)();
  uint32_t (*publishGeneration)();
  const std::vector<PublishedPage>& (*pages)();
  bool (*listed)();
  void (*refresh)();
  const char* (*publishError)();
  bool (*busy)();
  bool (*edit)(const char* id, const char* visibility);
  bool (*withdraw)(const char* id);
  bool (*review)(const char* id);
  uint32_t (*pageShown)(const PublishedPage& page);
  std::string (*publishErrorWords)(const char* code);
  std::string (*reasonWords)(const char* code);
  std::string (*shownAddress)(const char* address);
  std::string (*reviewSaid)(const PublishedPage& page);
  std::string (*reviewFailedWords)(const PublishedPage& page);
  std::string (*reviewButton)(const PublishedPage& page);  // "" when there is nothing to ask
  std::string (*dayOf)(const char* time);
};

// The record with every member as this build answers it.
SettingsServices defaultSettingsServices();
// Null members take the defaults. Main thread only.
void setSettingsServices(const SettingsServices& services);
const SettingsServices& settingsServices();

}  // namespace tvu::prefs
