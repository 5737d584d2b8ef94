// The publish module: its operations, its requests and its answers.
#include "webclient/publish.h"

#include <cstring>

#include "webclient/client_answers.h"
#include "webclient/feature_module.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Keeps a list of published pages and composes the operations on them. Host calls store their
// operands and set a bit in `wanted`; `build` takes one kind at a time and composes its request;
// `answered` puts the result into `pages` through `take`, or `requeue` sets the bit again. While
// `busy` holds the kind of an operation under way, new operations are ignored, because a requeued
// request is composed again from the same stored operands. `revision` counts changes a host may
// want to show.
constexpr uint32_t kPublishBodyBytes = 4224;
constexpr double kRenderPollSeconds = 3;
constexpr uint32_t kMemberValueBytes = 4096;  // one field value as given, 4095 bytes at most
// With several bits set the earlier kind goes first; the list comes last, so a reload does not go
// out ahead of a waiting change.
constexpr uint8_t kPublishBuildOrder[] = {kPublishClaimHandle, kPublishPublish, kPublishChange,
                                          kPublishRepublish,   kPublishWithdraw, kPublishList};
constexpr uint32_t kIdSuffixBytes = 3;  // "_id"

// `fields`, or "{}" when empty; false when that is no JSON object that fits.
bool storeFields(char out[kFieldsBytes], const char* given) {
  const char* text = given && given[0] ? given : "{}";
  // A text cut to fit, or anything but an object, is emptied again, so no partial JSON stays in
  // `out`.
  if (!copy(out, kFieldsBytes, text) || !parse(out, length(out)).isObject()) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool endsWithIdSuffix(const char* key, uint32_t n) {
  // The strict comparison keeps a bare "_id" out, and keeps the subtraction from reaching before
  // `key`.
  return n > kIdSuffixBytes && std::memcmp(key + n - kIdSuffixBytes, "_id", kIdSuffixBytes) == 0;
}

void publicationPath(char out[kPathBytes], const char* page, const char* suffix) {
  copy(out, kPathBytes, "/publications/");
  appendEncoded(out, kPathBytes, page);
  append(out, kPathBytes, suffix);
}

}  // namespace

PageStatus Page::page() const {
  if (same(state, "withdrawn")) return kWithdrawn;
  if (same(state, "taken_down")) return kTakenDown;
  if (same(state, "failed")) return kFailed;
  if (same(state, "rendering")) return kRendering;
  // Other states, the empty one included, count as live unless `pending` is set.
  return pending ? kRendering : kLive;
}

void Publish::init() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void Publish::want(uint8_t kind) {
  wanted |= 1u << kind;
  error[0] = '\0';
  ++revision;
}

bool Publish::attach(Client& client) { return attachFeature(client, *this); }

void Publish::show(const char* which) {
  // Pages of another item must not show under the new one; asking for the same item keeps them
  // visible while they reload.
  if (!same(which ? which : "", item)) {
    pageCount = 0;
    loaded = false;
    copy(item, kIdBytes, which);
  }
  want(kPublishList);
}

void Publish::refresh() { want(kPublishList); }

void Publish::setHandle(const char* wantedHandle) {
  // An operation under way wins: the call is dropped without an error.
  if (busy) return;
  copy(newHandle, kHandleBytes, wantedHandle);
  want(kPublishClaimHandle);
}

void Publish::publish(const char* which, const char* versionId, const char* pageFields) {
  if (busy) return;
  copy(target, kIdBytes, which);
  copy(version, kIdBytes, versionId);
  if (!storeFields(fields, pageFields)) {
    copy(error, kErrorBytes, "fields_invalid");
    ++revision;
    return;
  }
  want(kPublishPublish);
}

void Publish::change(const char* page, const char* pageFields) {
  if (busy) return;
  copy(target, kIdBytes, page);
  if (!storeFields(fields, pageFields)) {
    copy(error, kErrorBytes, "fields_invalid");
    ++revision;
    return;
  }
  want(kPublishChange);
}

void Publish::republish(const char* page, const char* versionId) {
  if (busy) return;
  copy(target, kIdBytes, page);
  copy(version, kIdBytes, versionId);
  want(kPublishRepublish);
}

void Publish::withdraw(const char* page) {
  if (busy) return;
  copy(target, kIdBytes, page);
  want(kPublishWithdraw);
}

const Page* Publish::find(const char* id) const {
  for (uint32_t i = 0; i < pageCount; ++i) {
    if (same(pages[i].id, id)) return &pages[i];
  }
  return nullptr;
}

bool Publish::drawing() const {
  for (uint32_t i = 0; i < pageCount; ++i) {
    if (pages[i].page() == kRendering) return true;
  }
  return false;
}

bool Publish::build(Client& client, Request& request, uint8_t* kindOut) {
  if (!wanted) {
    // Polls only while a listed page is still rendering: a list composed at 100 sets `refreshAt`
    // to 103, so a call at 102 returns false and one at 103 asks again.
    if (!loaded || !drawing() || client.now < refreshAt) return false;
    wanted |= 1u << kPublishList;
  }
  const uint8_t kind = firstWanted(wanted, kPublishBuildOrder);
  if (!kind) return false;
  wanted &= ~(1u << kind);

  char scratch[kPublishBodyBytes];
  JsonWriter body;
  body.init(scratch, kPublishBodyBytes);
  char path[kPathBytes];
  const char* method = "GET";
  switch (kind) {
    case kPublishList:
      if (item[0]) {
        client.itemPath(path, kPathBytes, item, "/publications");
      } else {
        copy(path, kPathBytes, "/publications");
      }
      refreshAt = client.now + kRenderPollSeconds;
      break;
    case kPublishClaimHandle:
      method = "PUT";
      copy(path, kPathBytes, "/me/handle");
      body.beginObject();
      body.key("handle");
      body.string(newHandle);
      body.endObject();
      break;
    case kPublishPublish: {
      method = "POST";
      client.itemPath(path, kPathBytes, target, "/publications");
      body.beginObject();
      if (version[0]) {
        body.key("version_id");
        body.string(version);
      }
      JsonEach members(parse(fields, length(fields)));
      Json value, key;
      char valueText[kMemberValueBytes];
      while (members.next(value, &key)) {
        // `version`, if set, went out above, and this would repeat the key: with version "v2", the
        // fields {"title":"A","version_id":"x"} become {"version_id":"v2","title":"A"}.
        if (key.is("version_id")) continue;
        // The key goes out as it came (already valid JSON); the value through `raw`,
        // which refuses a value shortened past its end.
        body.separate();
        body.put(key.begin, static_cast<uint32_t>(key.end - key.begin));
        body.put(":", 1);
        // `raw` calls `separate`, which would otherwise put a comma after the colon.
        body.needComma = false;
        copyN(valueText, kMemberValueBytes, value.begin, static_cast<uint32_t>(value.end - value.begin));
        body.raw(valueText);
      }
      body.endObject();
      break;
    }
    case kPublishChange:
      method = "PATCH";
      publicationPath(path, target, "");
      body.raw(fields);
      break;
    case kPublishRepublish:
      method = "POST";
      publicationPath(path, target, "/republish");
      body.beginObject();
      if (version[0]) {
        body.key("version_id");
        body.string(version);
      }
      body.endObject();
      break;
    default:
      method = "DELETE";
      publicationPath(path, target, "");
      break;
  }
  // Tested before `client.begin`, so no request is started; the bit is already cleared, so the
  // operation is not tried again by itself.
  if (body.failed) {
    copy(error, kErrorBytes, "too_long");
    ++revision;
    return false;
  }
  client.begin(request, method, path);
  if (body.length > 0) client.bodyFrom(request, scratch);
  // A list leaves `busy` alone, so operations stay open during a reload.
  if (kind != kPublishList) busy = kind;
  *kindOut = kind;
  return true;
}

void Publish::answered(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode) {
  // The range test relies on the numeric order of the kinds. It comes before the status test so
  // that a failure frees the module too.
  if (kind >= kPublishClaimHandle && kind <= kPublishWithdraw) busy = 0;
  ++revision;
  if (!isSuccess(status)) {
    // A failed list sets no error and leaves the old pages in place.
    if (kind != kPublishList) copy(error, kErrorBytes, errorCode);
    return;
  }
  switch (kind) {
    case kPublishList: {
      // The answer replaces the whole list, so pages missing from it disappear.
      pageCount = 0;
      JsonEach each(answer["publications"]);
      Json entry;
      while (each.next(entry)) take(entry);
      loaded = true;
      break;
    }
    case kPublishClaimHandle:
      answer["handle"].str(handle, kHandleBytes);
      copy(client.me.handle, kHandleBytes, handle);
      break;
    case kPublishPublish:
    case kPublishChange:
    case kPublishRepublish:
      take(answer);
      answer["id"].str(lastId, kIdBytes);
      refreshAt = client.now + kRenderPollSeconds;
      break;
    case kPublishWithdraw:
      // The answer's content isn't used; the list is read afresh.
      want(kPublishList);
      break;
    default:
      break;
  }
}

void Publish::requeue(uint8_t kind) {
  wanted |= 1u << kind;
  busy = 0;
}

void Publish::signedOut() {
  // `init` sets `revision` back to 0; a host comparing numbers has to see 7 become 8.
  const uint32_t kept = revision;
  init();
  revision = kept + 1;
}

void Publish::take(Json object) {
  if (!object.isObject()) return;
  char id[kIdBytes];
  object["id"].str(id, kIdBytes);
  Page* page = nullptr;
  for (uint32_t i = 0; i < pageCount; ++i) {
    if (same(pages[i].id, id)) page = &pages[i];
  }
  if (!page) {
    // New pages beyond `kMaxPages` are left out; known ones are still updated.
    if (pageCount >= kMaxPages) return;
    page = &pages[pageCount++];
    std::memset(static_cast<void*>(page), 0, sizeof *page);
  }
  copy(page->id, kIdBytes, id);
  page->itemId[0] = '\0';
  JsonEach members(object);
  Json value, key;
  char name[kNameBytes];
  while (members.next(value, &key)) {
    key.str(name, kNameBytes);
    const uint32_t n = length(name);
    // The item's key name isn't fixed here: "item_id" would match, while "id" is too short; with
    // several matches the last one stays.
    if (endsWithIdSuffix(name, n) && !same(name, "version_id") && !same(name, "collection_id"))
      value.str(page->itemId, kIdBytes);
  }
  // `str` empties the buffer for an absent member, so nothing of an older answer remains.
  object["version_id"].str(page->versionId, kIdBytes);
  page->versionSeq = object["version_seq"].integer(0);
  object["version_name"].str(page->versionName, kNameBytes);
  object["handle"].str(page->handle, kHandleBytes);
  object["slug"].str(page->slug, kNameBytes);
  object["url"].str(page->url, kPageUrlBytes);
  object["embed_url"].str(page->embedUrl, kPageUrlBytes);
  object["title"].str(page->title, kNameBytes);
  object["state"].str(page->state, kPageStateBytes);
  page->pending = object["pending"].boolean(false);
  object["error"].str(page->error, kErrorBytes);
  object["published_at"].str(page->publishedAt, kDateBytes);
  object["updated_at"].str(page->updatedAt, kDateBytes);
}

}  // namespace rk
