// The publish module of the web client: the public pages of the account's items
// (publishing a version, changing, republishing and withdrawing a page, the public
// handle) and the page list with its rendering status, polled while pages render.
// A feature of the client's scheduler; its record is plain data its caller owns.
#pragma once

#include <cstdint>

#include "webclient/client.h"

namespace rk {

inline constexpr uint32_t kMaxPages = 32;
inline constexpr uint32_t kPageStateBytes = 16;
inline constexpr uint32_t kPageUrlBytes = 512;
inline constexpr uint32_t kFieldsBytes = 4096;

enum PageStatus : uint8_t { kRendering = 0, kLive = 1, kFailed = 2, kWithdrawn = 3, kTakenDown = 4 };

struct Page {
  char id[kIdBytes];
  char itemId[kIdBytes];
  char versionId[kIdBytes];
  int64_t versionSeq;
  char versionName[kNameBytes];
  char handle[kHandleBytes];
  char slug[kNameBytes];
  char url[kPageUrlBytes];
  char embedUrl[kPageUrlBytes];
  char title[kNameBytes];
  char state[kPageStateBytes];
  bool pending;
  char error[kErrorBytes];
  char publishedAt[kDateBytes];
  char updatedAt[kDateBytes];

  PageStatus page() const;
};

enum PublishKind : uint8_t {
  kPublishList = 1,
  kPublishClaimHandle = 2,
  kPublishPublish = 3,
  kPublishChange = 4,
  kPublishRepublish = 5,
  kPublishWithdraw = 6,
};

struct Publish {
  char item[kIdBytes];  // whose pages are listed; empty for the account's own list
  bool loaded;          // the list for `item` was received
  Page pages[kMaxPages];
  uint32_t pageCount;
  char handle[kHandleBytes];  // the handle the service confirmed
  char lastId[kIdBytes];      // page last created or changed
  char error[kErrorBytes];    // code of the last failed change
  uint8_t busy;               // PublishKind of the change under way, 0 for none
  uint32_t revision;
  uint32_t wanted;   // 1 << kind for each wanted request
  double refreshAt;  // earliest automatic list refresh while pages render
  char target[kIdBytes];  // item (publish) or page (change, republish, withdraw)
  char version[kIdBytes];
  char newHandle[kHandleBytes];
  char fields[kFieldsBytes];  // a JSON object of page fields

  void init();
  void want(uint8_t kind);
  // Registers this record in one of the client's feature slots.
  bool attach(Client& client);

  void show(const char* item);
  void refresh();
  void setHandle(const char* handle);
  void publish(const char* item, const char* version, const char* fields);
  void change(const char* page, const char* fields);
  void republish(const char* page, const char* version);
  void withdraw(const char* page);
  const Page* find(const char* id) const;
  bool drawing() const;

  bool build(Client& client, Request& request, uint8_t* kindOut);
  void answered(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode);
  void requeue(uint8_t kind);
  void signedOut();
  void take(Json object);
};

}  // namespace rk
