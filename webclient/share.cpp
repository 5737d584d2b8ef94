// The share module: its operations, its requests and its answers.
#include "webclient/share.h"

#include <cstring>

#include "webclient/client_answers.h"
#include "webclient/feature_module.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Each public call stores its parameters in the record and sets a bit in `wanted`; `build` turns
// one such bit into a request, and `answered` copies the result back into the record and may set
// further bits. A change therefore ends by asking for the list it affected, so the record shows
// what the service holds instead of a local guess. All changes share one set of parameter fields,
// which is why `busy` turns new ones away until the answer or a requeue. `revision` moves on
// requests and answers, so a host can poll that one number.
constexpr uint32_t kShareBodyBytes = 1024;
constexpr uint32_t kMemberSuffixBytes = 96;
// The changes stand ahead of the three lists, and the members ahead of invites and links, whose
// request depends on the role the members answer brings.
constexpr uint8_t kShareBuildOrder[] = {kShareMakeLink,    kShareRelabelLink, kShareRevokeLink, kShareInvite,
                                        kShareCancelInvite, kShareSetRole,     kShareRemoveMember, kShareMembers,
                                        kShareInvites,     kShareLinks};

void idPath(char out[kPathBytes], const char* prefix, const char* id) {
  copy(out, kPathBytes, prefix);
  appendEncoded(out, kPathBytes, id);
}

// Empties the record but keeps the change counter a host polls.
void forget(Share& share) {
  // `init` zeroes the counter too. Starting again at 0 could bring it back to a number the host
  // has already seen, and the host would miss the change.
  const uint32_t kept = share.revision;
  share.init();
  share.revision = kept;
}

}  // namespace

// Zero is the empty state of the whole record: no item, nothing wanted, no change under way, all
// counts 0. This holds only while the struct stays plain data.
void Share::init() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void Share::want(uint8_t kind) {
  // Kinds run from 1 to 10, so bit 0 stays unused; kShareInvite, for example, sets 1 << 7 = 128.
  // Asking twice for the same kind before it is built still gives one request.
  wanted |= 1u << kind;
  error[0] = '\0';
  ++revision;
}

bool Share::attach(Client& client) { return attachFeature(client, *this); }

void Share::show(const char* which) {
  // Another item, or null or empty for none, drops everything known about the previous one.
  // Showing the same item again keeps its lists on display while the members are fetched anew.
  if (!same(which ? which : "", item)) {
    forget(*this);
    copy(item, kIdBytes, which);
  }
  if (item[0]) want(kShareMembers);
}

void Share::refresh() {
  // Asking for the members is enough: for an owner, their answer asks for invites and links as
  // well.
  if (item[0]) want(kShareMembers);
}

void Share::makeLink(const char* label, int32_t days, const char* versionId) {
  if (busy || !item[0]) return;
  copy(text, kNameBytes, label);
  expiresInDays = days;
  copy(version, kIdBytes, versionId);
  // Clears the address of the previous link, so that a host can't take it for the new one while
  // the request runs or after it fails.
  linkUrl[0] = '\0';
  want(kShareMakeLink);
}

void Share::relabelLink(const char* link, const char* label) {
  if (busy) return;
  copy(target, kIdBytes, link);
  copy(text, kNameBytes, label);
  want(kShareRelabelLink);
}

void Share::revokeLink(const char* link) {
  if (busy) return;
  copy(target, kIdBytes, link);
  want(kShareRevokeLink);
}

void Share::invite(const char* email, const char* givenRole) {
  if (busy || !item[0]) return;
  // The address travels in `text`, the field that also carries link labels, so it is bound by
  // kNameBytes and not by kEmailBytes.
  copy(text, kNameBytes, email);
  copy(role, kRoleBytes, givenRole);
  want(kShareInvite);
}

void Share::cancelInvitation(const char* invitation) {
  if (busy) return;
  copy(target, kIdBytes, invitation);
  want(kShareCancelInvite);
}

void Share::setRole(const char* member, const char* givenRole) {
  if (busy) return;
  copy(target, kIdBytes, member);
  copy(role, kRoleBytes, givenRole);
  want(kShareSetRole);
}

void Share::remove(const char* member) {
  if (busy) return;
  copy(target, kIdBytes, member);
  want(kShareRemoveMember);
}

bool Share::build(Client& client, Request& request, uint8_t* kindOut) {
  // Every path but those of links and invitations contains the item, and without an item no
  // request of any kind is built.
  if (!wanted || !item[0]) return false;
  const uint8_t kind = firstWanted(wanted, kShareBuildOrder);
  if (!kind) return false;

  char scratch[kShareBodyBytes];
  JsonWriter body;
  body.init(scratch, kShareBodyBytes);
  char path[kPathBytes];
  char suffix[kMemberSuffixBytes];
  const char* method = "GET";
  switch (kind) {
    case kShareMembers: client.itemPath(path, kPathBytes, item, "/members"); break;
    case kShareInvites: client.itemPath(path, kPathBytes, item, "/invites"); break;
    case kShareLinks: client.itemPath(path, kPathBytes, item, "/shares"); break;
    case kShareMakeLink:
      method = "POST";
      client.itemPath(path, kPathBytes, item, "/shares");
      body.beginObject();
      if (text[0]) {
        body.key("label");
        body.string(text);
      }
      if (version[0]) {
        body.key("version_id");
        body.string(version);
      }
      // Zero or a negative number of days leaves the key out, as do an empty label and an empty
      // version above; with none of the three the body is an empty object.
      if (expiresInDays > 0) {
        body.key("expires_in_days");
        body.integer(expiresInDays);
      }
      body.endObject();
      break;
    case kShareRelabelLink:
      method = "PATCH";
      idPath(path, "/shares/", target);
      body.beginObject();
      body.key("label");
      body.string(text);
      body.endObject();
      break;
    case kShareRevokeLink:
      method = "DELETE";
      idPath(path, "/shares/", target);
      break;
    case kShareInvite:
      method = "POST";
      client.itemPath(path, kPathBytes, item, "/invites");
      body.beginObject();
      body.key("email");
      body.string(text);
      body.key("role");
      body.string(role);
      body.endObject();
      break;
    case kShareCancelInvite:
      method = "DELETE";
      idPath(path, "/invites/", target);
      break;
    default:
      idPath(suffix, "/members/", "");
      appendEncoded(suffix, kMemberSuffixBytes, target);
      client.itemPath(path, kPathBytes, item, suffix);
      // Only kShareSetRole and kShareRemoveMember get here. They share the member's path and
      // differ in the method and in whether there is a body.
      if (kind == kShareSetRole) {
        method = "PATCH";
        body.beginObject();
        body.key("role");
        body.string(role);
        body.endObject();
      } else {
        method = "DELETE";
      }
      break;
  }
  // Cleared before the check below, so a change whose body does not fit is reported once as
  // too_long and not built again at every call.
  wanted &= ~(1u << kind);
  if (body.failed) {
    copy(error, kErrorBytes, "too_long");
    return false;
  }
  client.begin(request, method, path);
  // The GET and DELETE cases write nothing to the body, so its length of 0 keeps them without one.
  if (body.length > 0) client.bodyFrom(request, scratch);
  // Kinds 4 and up are changes; the reads 1 to 3 leave `busy` alone, so loading a list does not
  // block the person's next action.
  if (kind >= kShareMakeLink) busy = kind;
  *kindOut = kind;
  return true;
}

void Share::answered(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode) {
  if (kind >= kShareMakeLink) busy = 0;
  ++revision;
  if (!isSuccess(status)) {
    const bool ownerList = kind == kShareInvites || kind == kShareLinks;
    // The role can change between the members answer and the owner's lists. If `you` is no longer
    // "owner", a 403 or 404 here is expected and is not shown as an error.
    if (ownerList && (status == 403 || status == 404) && !same(you, "owner")) return;
    copy(error, kErrorBytes, errorCode);
    return;
  }
  Json entry;
  switch (kind) {
    case kShareMembers: {
      answer["you"].str(you, kRoleBytes);
      membersMayCopy = answer["members_may_copy"].boolean(false);
      published = static_cast<int32_t>(answer["published"].integer(0));
      memberCount = 0;
      const Json owner = answer["owner"];
      if (owner.isObject()) {
        // The owner comes apart from the members array and takes slot 0, which leaves 63 of the 64
        // slots for the others.
        Member& first = members[memberCount++];
        owner["account_id"].str(first.accountId, kIdBytes);
        owner["display_name"].str(first.displayName, kNameBytes);
        owner["email"].str(first.email, kEmailBytes);
        copy(first.role, kRoleBytes, "owner");
        first.via[0] = '\0';
      }
      JsonEach each(answer["members"]);
      // The count is tested first, so a full array ends the loop before another entry is read;
      // further entries are dropped.
      while (memberCount < kMaxMembers && each.next(entry)) {
        Member& member = members[memberCount++];
        entry["account_id"].str(member.accountId, kIdBytes);
        entry["display_name"].str(member.displayName, kNameBytes);
        entry["email"].str(member.email, kEmailBytes);
        entry["role"].str(member.role, kRoleBytes);
        entry["via"].str(member.via, kRoleBytes);
      }
      membersLoaded = true;
      if (same(you, "owner")) {
        // Only an owner gets the two further lists. For anyone else the members are all there is
        // to see, so loading is complete at once.
        wanted |= (1u << kShareInvites) | (1u << kShareLinks);
      } else {
        listsLoaded = true;
      }
      break;
    }
    case kShareInvites: {
      inviteCount = 0;
      JsonEach each(answer["invites"]);
      while (inviteCount < kMaxInvites && each.next(entry)) {
        Invite& invite = invites[inviteCount++];
        entry["kind"].str(invite.kind, kInviteKindBytes);
        entry["id"].str(invite.id, kIdBytes);
        entry["email"].str(invite.email, kEmailBytes);
        entry["role"].str(invite.role, kRoleBytes);
        entry["expires_at"].str(invite.expiresAt, kDateBytes);
        invite.uses = static_cast<int32_t>(entry["uses"].integer(0));
        // A missing limit becomes -1, which keeps it apart from a limit of 0.
        invite.maxUses = static_cast<int32_t>(entry["max_uses"].integer(-1));
        invite.approval = entry["approval"].boolean(false);
      }
      break;
    }
    case kShareLinks: {
      linkCount = 0;
      JsonEach each(answer["shares"]);
      while (linkCount < kMaxLinks && each.next(entry)) {
        Link& link = links[linkCount++];
        entry["id"].str(link.id, kIdBytes);
        entry["label"].str(link.label, kNameBytes);
        entry["role"].str(link.role, kRoleBytes);
        entry["version_id"].str(link.versionId, kIdBytes);
        entry["expires_at"].str(link.expiresAt, kDateBytes);
        entry["last_used_at"].str(link.lastUsedAt, kDateBytes);
        link.uses = entry["uses"].integer(0);
        link.expired = entry["expired"].boolean(false);
        link.allowCopy = entry["allow_copy"].boolean(false);
      }
      // For an owner this marks the end of loading, since links come after invites in the build
      // order.
      listsLoaded = true;
      break;
    }
    case kShareMakeLink:
      answer["url"].str(linkUrl, kLinkUrlBytes);
      wanted |= 1u << kShareLinks;
      break;
    case kShareRelabelLink:
    case kShareRevokeLink: wanted |= 1u << kShareLinks; break;
    case kShareInvite:
    case kShareCancelInvite: wanted |= 1u << kShareInvites; break;
    case kShareSetRole: wanted |= 1u << kShareMembers; break;
    case kShareRemoveMember:
      // The check for an empty id keeps an unknown account from matching an empty target.
      if (client.me.id[0] && same(target, client.me.id)) {
        forget(*this);
        // Must follow `forget`, which would zero it again. The item is gone by then, so nothing
        // more is requested for it.
        left = true;
      } else {
        wanted |= 1u << kShareMembers;
      }
      break;
    default: break;
  }
}

void Share::requeue(uint8_t kind) {
  // The parameters are still in the record, because `build` does not clear them, so the next build
  // makes the same change again.
  wanted |= 1u << kind;
  busy = 0;
}

void Share::signedOut() {
  forget(*this);
  // `forget` restores the old count, so this step is what tells the host that the record is now
  // empty.
  ++revision;
}

}  // namespace rk
