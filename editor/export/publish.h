// Publishing: pages on the public page site and 7-day play links. This build
// sends no publish request, so the page list and the project record stay empty;
// what works is the kept-state text, the reading of a link answer, the date
// reader, the upload body builder, the project id reader and the settling of
// pending work while the web client is offline. One process-wide state, main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "webclient/client.h"

struct TVUGame;

namespace tvu::publish {

// Display states of a page and of a project record.
enum Shown : int32_t {
  kNoRecord = 0,
  kNoPage = 2,
  kRendering = 3,
  kLive = 4,
  kChanged = 5,
  kWithdrawn = 6,
  kTakenDown = 7,
  kFailed = 8,
};

struct Page {
  std::string id;
  std::string reserved1;
  std::string url;
  std::string title;
  std::string description;
  std::string author;
  std::string cover;
  std::string visibility;  // "private", or anything else for a page anyone with the link can play
  bool showCode = true;
  bool allowOpen = true;
  std::string reserved2;
  std::string reserved3;
  std::string reserved4;
  std::string stateText;  // the server's state word
  bool drawing = false;   // a new version is being made
  std::string reserved5;
  std::string reason;  // the take-down reason code
  bool reserved6 = false;
  int32_t review = 0;  // 0 none asked, 1 being sent, 2 asked, 3 failed
  std::string reviewError;
  std::string publishedAt;
  std::string updatedAt;
  std::string reserved7;

  int32_t shown() const;
};

struct Details {
  std::string title;
  std::string description;
  std::string visibility;  // "link" or "private"
  std::string cover;       // empty keeps the page's cover
  std::string author;
  int32_t showCode = -1;  // -1 not given, 0 no, 1 yes
  int32_t allowOpen = -1;
};

struct Link {
  std::string project;
  std::string url;
  std::string expiresAt;  // as received
  int64_t expires = 0;    // Unix seconds; 0 when unreadable
};

struct Change {
  std::string file;
  uint8_t kind = 0;  // 1 added, 2 removed, else changed
  bool counted = false;
  int32_t added = 0;
  int32_t removed = 0;
};

struct Project {
  int32_t state = kNoRecord;
  bool listed = false;
  Page page;
  std::string error;
  bool busy = false;
  bool drawing = false;
  bool known = false;
  std::vector<Change> changes;
};

struct TextPair {
  std::string name;
  std::string value;
};

struct KeptPage {
  std::string page;
  std::string project;
  std::vector<TextPair> files;
  std::optional<std::vector<TextPair>> scripts;
};

// A request the host is to send, with the body `body` hands out.
struct PendingRequest {
  uint32_t id = 0;
  std::string method;
  std::string url;
  std::vector<uint8_t> body;
};

struct ReviewResult {
  int32_t state = 0;
  std::string error;
};

// Pending-operation flags.
inline constexpr uint32_t kPendingKept = 0x02;  // survives the clearing of a pending operation
inline constexpr uint32_t kPendingReview = 0x40;
inline constexpr uint32_t kMaxLinks = 32;
inline constexpr uint32_t kNotFetched = 0xFFFFFFFF;

struct State {
  std::vector<KeptPage> keptPages;
  std::vector<Link> links;  // newest first
  std::vector<Page> pages;  // the account's pages as last fetched
  uint32_t flags = 0;
  bool busy = false;
  std::string pendingPage;
  std::string pendingProject;
  PendingRequest publishRequest;
  std::string error;
  std::string errorProject;
  std::map<std::string, ReviewResult> reviews;  // by page id
  bool linkUnderWay = false;
  PendingRequest linkRequest;
  std::string linkProject;
  std::string linkError;
  std::string keptCache;
  bool keptDirty = false;
  uint32_t keptGeneration = 0;
  uint32_t generation = 0;
};

// The process-wide state; the request side that would fill it is not built.
State& state();

bool built();
void attach(rk::Client& client);
rk::Request* linkNext(rk::Client& client, double now);
bool linkBusy();
bool linkAnswer(uint32_t id, int32_t status, const char* body, uint32_t length);
int64_t unixOf(const char* text);
bool body(uint32_t id, const uint8_t** bytes, uint32_t* length);
void settle(const rk::Client& client, double now);
uint32_t generation();
std::string kept();
uint32_t keptGeneration();
void restore(const char* kept);
Project project(TVUGame* game);
std::string projectIdOf(TVUGame* game);
const std::vector<Page>& pages();
bool listed();
uint32_t cap();
uint32_t counted();
const std::string& errorCode();
bool busy();
int32_t linkState(TVUGame* game, int64_t now, const Link** out);
const std::string& linkError();
bool refresh();
bool publish(TVUGame* game, const Details& details);
bool republish(TVUGame* game, const Details* details);
bool edit(const char* page, const Details& details);
bool withdraw(const char* page);
bool review(const char* page);
bool makeLink(TVUGame* game);
// The multipart/form-data body of an upload: the fields, then the game package
// `data` (may be null) as "game.tavlo"; `boundary` receives the boundary used.
std::vector<uint8_t> multipart(const std::vector<TextPair>& fields, const uint8_t* data, uint32_t length,
                               std::string* boundary);
void reset();

}  // namespace tvu::publish
