// The share module of the web client: who may open an item (members with roles,
// e-mail invitations and share links). A feature of the client's scheduler; its
// record is plain data its caller owns.
#pragma once

#include <cstdint>

#include "webclient/client.h"

namespace rk {

inline constexpr uint32_t kMaxMembers = 64;
inline constexpr uint32_t kMaxInvites = 32;
inline constexpr uint32_t kMaxLinks = 32;
inline constexpr uint32_t kRoleBytes = 16;
inline constexpr uint32_t kInviteKindBytes = 8;
inline constexpr uint32_t kLinkUrlBytes = 2048;

struct Member {
  char accountId[kIdBytes];
  char displayName[kNameBytes];
  char email[kEmailBytes];
  char role[kRoleBytes];
  char via[kRoleBytes];
};

struct Invite {
  char id[kIdBytes];
  char kind[kInviteKindBytes];
  char email[kEmailBytes];
  char role[kRoleBytes];
  char expiresAt[kDateBytes];
  int32_t uses;
  int32_t maxUses;
  bool approval;
};

struct Link {
  char id[kIdBytes];
  char label[kNameBytes];
  char role[kRoleBytes];
  char versionId[kIdBytes];
  char expiresAt[kDateBytes];
  char lastUsedAt[kDateBytes];
  int64_t uses;
  bool expired;
  bool allowCopy;
};

enum ShareKind : uint8_t {
  kShareMembers = 1,
  kShareInvites = 2,
  kShareLinks = 3,
  kShareMakeLink = 4,
  kShareRelabelLink = 5,
  kShareRevokeLink = 6,
  kShareInvite = 7,
  kShareCancelInvite = 8,
  kShareSetRole = 9,
  kShareRemoveMember = 10,
};

struct Share {
  char item[kIdBytes];
  bool membersLoaded;
  bool listsLoaded;  // everything the person may see has arrived
  char you[kRoleBytes];  // the person's own role on the item
  bool membersMayCopy;
  int32_t published;
  Member members[kMaxMembers];
  uint32_t memberCount;
  Invite invites[kMaxInvites];
  uint32_t inviteCount;
  Link links[kMaxLinks];
  uint32_t linkCount;
  char linkUrl[kLinkUrlBytes];  // address of the link made last
  char error[kErrorBytes];
  uint8_t busy;  // ShareKind of the change under way, 0 for none
  bool left;     // the person removed themselves from the item
  uint32_t revision;
  uint32_t wanted;  // 1 << kind for each wanted request
  char target[kIdBytes];  // link, invitation or member
  char text[kNameBytes];  // link label or invitation e-mail
  char role[kRoleBytes];
  char version[kIdBytes];
  int32_t expiresInDays;

  void init();
  void want(uint8_t kind);
  // Registers this record in one of the client's feature slots.
  bool attach(Client& client);

  void show(const char* item);
  void refresh();
  void makeLink(const char* label, int32_t expiresInDays, const char* version);
  void relabelLink(const char* link, const char* label);
  void revokeLink(const char* link);
  void invite(const char* email, const char* role);
  void cancelInvitation(const char* invitation);
  void setRole(const char* member, const char* role);
  void remove(const char* member);

  bool build(Client& client, Request& request, uint8_t* kindOut);
  void answered(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode);
  void requeue(uint8_t kind);
  void signedOut();
};

}  // namespace rk
