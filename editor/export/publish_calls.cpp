// The publish family's C calls. Texts handed out point into the state or into
// the one static project record, and stay valid until the next call that
// changes them.
#include "editor/capi/tvu_publish.h"
#include "editor/export/publish.h"

namespace tvu::publish {
namespace {

// Carries the publish functions' C++ results over to plain C structs, numbers and text pointers.
// Page and link calls read the shared state, but project() returns its record by value, so
// tvu_publish_project keeps a copy in this static for its texts to point into. The change calls
// read that same copy: they describe the game last passed to tvu_publish_project, which therefore
// has to be called first. Details coming in go the other way, copied into owned strings before
// they are passed on.
Project& lastProject() {
  static Project record;
  return record;
}

// Static, so that the empty texts fillPage points to outlive the call.
const Page& defaultPage() {
  static const Page page;
  return page;
}

// Copies pointers, not text: the page must outlive the use of out, so never pass a temporary.
void fillPage(const Page& page, TVUPublishPage* out) {
  *out = TVUPublishPage{};
  out->id = page.id.c_str();
  out->url = page.url.c_str();
  out->reserved1 = page.reserved1.c_str();
  out->title = page.title.c_str();
  out->description = page.description.c_str();
  out->author = page.author.c_str();
  out->cover = page.cover.c_str();
  out->visibility = page.visibility.c_str();
  out->show_code = page.showCode ? 1 : 0;
  out->allow_open = page.allowOpen ? 1 : 0;
  out->reserved2 = page.reserved2.c_str();
  out->reserved4 = page.reserved4.c_str();
  out->shown = page.shown();
  // Reads out->shown, so it must come after the line that sets it. A withdrawn or taken-down page
  // reports no drawing even if its flag is set.
  out->drawing = page.drawing && out->shown != kWithdrawn && out->shown != kTakenDown ? 1 : 0;
  out->reserved5 = page.reserved5.c_str();
  out->reason = page.reason.c_str();
  out->reserved6 = page.reserved6 ? 1 : 0;
  out->published_at = page.publishedAt.c_str();
  out->updated_at = page.updatedAt.c_str();
  out->review = page.review;
  out->review_error = page.reviewError.c_str();
}

// Folds a C integer to -1 not given, 0 no or 1 yes: -7 becomes -1 and 5 becomes 1.
int32_t triState(int32_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

Details detailsOf(const TVUPublishDetails* in) {
  Details details;
  // Null details leave the texts empty and both switches at -1, not given.
  if (in == nullptr) return details;
  const auto text = [](const char* value) { return std::string(value ? value : ""); };
  details.title = text(in->title);
  details.description = text(in->description);
  details.visibility = text(in->visibility);
  details.cover = text(in->cover);
  details.author = text(in->author);
  details.showCode = triState(in->show_code);
  details.allowOpen = triState(in->allow_open);
  return details;
}

}  // namespace

extern "C" {

uint32_t tvu_publish_built(void) { return built() ? 1 : 0; }
void tvu_publish_restore(const char* text) { restore(text); }
uint32_t tvu_publish_kept_generation(void) { return keptGeneration(); }
uint32_t tvu_publish_generation(void) { return generation(); }

const char* tvu_publish_kept(void) {
  kept();  // refreshes the cache the returned text points into
  // The string kept() returns is a temporary already gone here, so the pointer is taken from the
  // cache in the state instead.
  return state().keptCache.c_str();
}

void tvu_publish_project(TVUGame* game, TVUPublishProject* out) {
  Project& record = lastProject();
  // Runs before the null check, so a call with a null out still refreshes what the change calls
  // read. The assignment also ends the texts handed out from the previous record.
  record = project(game);
  if (out == nullptr) return;
  *out = TVUPublishProject{};
  out->state = record.state;
  out->error = record.error.c_str();
  out->busy = record.busy ? 1 : 0;
  out->listed = record.listed ? 1 : 0;
  if (record.listed) {
    fillPage(record.page, &out->page);
    // Must follow fillPage, whose own drawing value it replaces with the record's, whatever the
    // page's shown state.
    out->page.drawing = record.drawing ? 1 : 0;
  } else {
    fillPage(defaultPage(), &out->page);
    // Set after fillPage, which would otherwise leave the default page's own shown() value. The
    // page's texts are empty strings here, not null.
    out->page.shown = kNoPage;
  }
  out->known = record.known ? 1 : 0;
  out->change_count = static_cast<uint32_t>(record.changes.size());
}

uint32_t tvu_publish_change_count(void) { return static_cast<uint32_t>(lastProject().changes.size()); }

uint32_t tvu_publish_change(uint32_t index, TVUPublishChange* out) {
  if (out == nullptr) return 0;
  *out = TVUPublishChange{};
  const std::vector<Change>& changes = lastProject().changes;
  // The struct is already cleared at this point, so a bad index leaves no values from an earlier
  // call.
  if (index >= changes.size()) return 0;
  const Change& change = changes[index];
  out->file = change.file.c_str();
  // Kinds other than 1 and 2 are folded to 0, meaning changed: a stored 7 comes out as 0.
  out->kind = change.kind == 1 || change.kind == 2 ? change.kind : 0;
  out->counted = change.counted ? 1 : 0;
  out->added = change.added;
  out->removed = change.removed;
  return 1;
}

uint32_t tvu_publish_page_count(void) { return static_cast<uint32_t>(pages().size()); }

uint32_t tvu_publish_page(uint32_t index, TVUPublishPage* out) {
  if (out == nullptr) return 0;
  *out = TVUPublishPage{};
  if (index >= pages().size()) return 0;
  fillPage(pages()[index], out);
  return 1;
}

uint32_t tvu_publish_listed(void) { return listed() ? 1 : 0; }
uint32_t tvu_publish_cap(void) { return cap(); }
uint32_t tvu_publish_counted(void) { return counted(); }
const char* tvu_publish_error(void) { return errorCode().c_str(); }
uint32_t tvu_publish_busy(void) { return busy() ? 1 : 0; }

void tvu_publish_link(TVUGame* game, int64_t now, TVUPublishLink* out) {
  if (out == nullptr) return;
  const Link* link = nullptr;
  *out = TVUPublishLink{};
  // Must run before the lines below, since it may set link; when link stays null they give empty
  // texts and 0.
  out->state = linkState(game, now, &link);
  out->url = link != nullptr ? link->url.c_str() : "";
  out->expires_at = link != nullptr ? link->expiresAt.c_str() : "";
  out->expires = link != nullptr ? link->expires : 0;
  out->error = out->state == 5 ? linkError().c_str() : "";
}

uint32_t tvu_publish_refresh(void) { return refresh() ? 1 : 0; }

uint32_t tvu_publish_publish(TVUGame* game, const TVUPublishDetails* details) {
  return publish(game, detailsOf(details)) ? 1 : 0;
}

uint32_t tvu_publish_republish(TVUGame* game, const TVUPublishDetails* details) {
  // Null is passed on as null, so republish can tell no details from empty ones; publish and edit
  // get default details instead.
  if (details == nullptr) return republish(game, nullptr) ? 1 : 0;
  const Details converted = detailsOf(details);
  return republish(game, &converted) ? 1 : 0;
}

uint32_t tvu_publish_edit(const char* page, const TVUPublishDetails* details) {
  return edit(page, detailsOf(details)) ? 1 : 0;
}

uint32_t tvu_publish_withdraw(const char* page) { return withdraw(page) ? 1 : 0; }
uint32_t tvu_publish_review(const char* page) { return review(page) ? 1 : 0; }
uint32_t tvu_publish_make_link(TVUGame* game) { return makeLink(game) ? 1 : 0; }

void tvu_publish_reset(void) {
  reset();
  // This copy lives outside the state, so it is cleared separately; otherwise the change calls
  // would go on listing the old changes.
  lastProject() = Project{};
}

}  // extern "C"
}  // namespace tvu::publish
