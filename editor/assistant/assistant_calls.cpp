// The C interface's assistant server family: the server bound to a game, its
// replies and activity kept in the handle, the host's save and picture hooks,
// and the localised words of the host's assistant alerts.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "editor/assistant/client_names.h"
#include "editor/assistant/server_handle.h"
#include "editor/capi/tvu_assistant.h"
#include "editor/base/l10n.h"
#include "editor/project/game_handle.h"

namespace {

// The words are formatted here, then kept per thread for the caller.
constexpr uint32_t kWordsBuffer = 600;
// The host's save hook writes its reason into a buffer this large.
constexpr uint32_t kSaveMessageBuffer = 512;

const char* orEmpty(const char* text) { return text ? text : ""; }

// The buffer habit of revert and accept: empty first, the server's reason on failure.
void clearMessage(char* buffer, uint32_t capacity) {
  // With a capacity of 0 there is no room even for the terminator, so nothing is written.
  if (buffer && capacity > 0) buffer[0] = '\0';
}

// The English text is its own key: its hash picks the translation, so rewording a text here also
// changes what it is looked up by.
const char* localised(const char* english) { return tvu::l10nLookup(tvu::l10nHash(english), english); }

// Only the singular is hashed, so the singular wording alone decides which entry is looked up.
const char* pluralised(const char* singular, const char* plural, int64_t count) {
  return tvu::l10nLookupPlural(tvu::l10nHash(singular), singular, plural, count);
}

// The English text of a key (localised), or null for a key the alerts do not know.
const char* wordsFormat(const char* key, const char* name, const char* files, int64_t count) {
  // The texts come back with their {name}, {count} and {files} marks still in place; tvu_mcp_words
  // fills them in. The key must match exactly, case included.
  if (std::strcmp(key, "changed") == 0)
    return pluralised("Changed by {name} \u00B7 {count} line", "Changed by {name} \u00B7 {count} lines", count);
  if (std::strcmp(key, "undo") == 0) return localised("Undo {name}\u2019s Change");
  if (std::strcmp(key, "undo-files") == 0)
    return pluralised("Undo {name}\u2019s change in {count} file?", "Undo {name}\u2019s change in {count} files?", count);
  if (std::strcmp(key, "undo-files-detail") == 0)
    return localised("{files} changed together: undoing it changes each of them.");
  if (std::strcmp(key, "undo-go") == 0) return localised("Undo Change");
  if (std::strcmp(key, "cancel") == 0) return localised("Cancel");
  if (std::strcmp(key, "cant-undo") == 0) {
    // The longer sentence needs both a name and files to read properly. Looking at the first
    // character is possible because the caller has already turned null into empty text.
    if (name[0] != '\0' && files[0] != '\0') return localised("{name}\u2019s change can\u2019t be taken back: {files} changed since.");
    return localised("This change can\u2019t be taken back now.");
  }
  if (std::strcmp(key, "cant-accept") == 0)
    return localised("{name}\u2019s change can\u2019t be accepted: {files} changed since. Reject it, and ask again.");
  if (std::strcmp(key, "project-settings") == 0) return localised("Project Settings");
  return nullptr;
}

}  // namespace

extern "C" {

// The caller owns the handle and gives it back through tvu_mcp_destroy. A null game gives a null
// handle, which the other functions here that take a handle accept.
TVUMcp* tvu_mcp_create(TVUGame* game, const char* title) {
  if (!game) return nullptr;
  TVUMcp* mcp = new TVUMcp(tvu::sessionOf(game), orEmpty(title));
  // Server::commit calls this after logging a write, so the count rises even when the write joins
  // the entry before it. The hook keeps the bare handle pointer, so the handle must stay at its
  // address for as long as the server may call it.
  mcp->server.changeHook = [mcp] { ++mcp->changes; };
  return mcp;
}

void tvu_mcp_destroy(TVUMcp* mcp) { delete mcp; }

// Only the id is required. The other texts may be null and become empty, since a std::string
// cannot be assigned from a null pointer.
int tvu_mcp_add_snippet(TVUMcp* mcp, const char* id, const char* title, const char* category,
                        const char* description, const uint8_t* bytes, uint32_t length) {
  if (!mcp || !id || id[0] == '\0') return 0;
  tvu::mcp::Server::Snippet snippet;
  snippet.id = id;
  snippet.title = title ? title : "";
  snippet.category = category ? category : "";
  snippet.description = description ? description : "";
  return mcp->server.addSnippet(std::move(snippet), bytes, length) ? 1 : 0;
}

const char* tvu_mcp_handle(TVUMcp* mcp, const char* request, uint32_t length, uint32_t* reply_length) {
  if (!mcp) {
    if (reply_length) *reply_length = 0;
    return "";
  }
  // The reply lives in the handle, so the returned pointer holds until the next call of this
  // function or the handle's end. A null request is passed on as empty text, whatever length says.
  mcp->reply = mcp->server.handle(request ? std::string_view(request, length) : std::string_view());
  if (reply_length) *reply_length = static_cast<uint32_t>(mcp->reply.size());
  return mcp->reply.c_str();
}

uint32_t tvu_mcp_changes(TVUMcp* mcp) { return mcp ? mcp->changes : 0; }

const char* tvu_mcp_activity(TVUMcp* mcp, uint32_t* length) {
  if (!mcp) {
    if (length) *length = 0;
    return "";
  }
  // Kept apart from the reply, so reading the activity leaves a reply the host still holds
  // untouched.
  mcp->activity = mcp->server.activity();
  if (length) *length = static_cast<uint32_t>(mcp->activity.size());
  return mcp->activity.c_str();
}

int tvu_mcp_revert(TVUMcp* mcp, uint32_t change_id, char* buffer, uint32_t capacity) {
  clearMessage(buffer, capacity);
  if (!mcp) return 0;
  std::string why;
  if (mcp->server.revert(change_id, why)) return 1;
  // A long reason is cut to fit and still terminated: a capacity of 8 keeps 7 bytes. On success
  // the buffer stays empty.
  if (buffer && capacity > 0) std::snprintf(buffer, capacity, "%s", why.c_str());
  return 0;
}

int tvu_mcp_undoable(TVUMcp* mcp) { return mcp ? static_cast<int>(mcp->server.undoable()) : 0; }

void tvu_mcp_set_ask_first(TVUMcp* mcp, int value) {
  // Folds any int into three states: -5 is stored as -1, 0 stays 0 and 7 is stored as 1.
  if (mcp) mcp->server.askFirst = value < 0 ? -1 : (value == 0 ? 0 : 1);
}

int tvu_mcp_accept(TVUMcp* mcp, uint32_t proposal, char* buffer, uint32_t capacity) {
  clearMessage(buffer, capacity);
  if (!mcp) return 0;
  std::string why;
  if (mcp->server.accept(proposal, why)) return 1;
  if (buffer && capacity > 0) std::snprintf(buffer, capacity, "%s", why.c_str());
  return 0;
}

int tvu_mcp_reject(TVUMcp* mcp, uint32_t proposal) { return mcp && mcp->server.reject(proposal) ? 1 : 0; }

const char* tvu_mcp_client_words(const char* client, int app) {
  // One string per thread, so the returned pointer holds until the next call on the same thread.
  thread_local std::string words;
  const std::string_view id = orEmpty(client);
  words = app != 0 ? tvu::mcp::clientApp(id) : tvu::mcp::clientName(id);
  return words.c_str();
}

void tvu_mcp_set_save(TVUMcp* mcp, TVUMcpSaveHook hook, void* context) {
  if (!mcp) return;
  // The server's hook reads these two fields when it runs, not when it is set, so a later call
  // here takes effect through them.
  mcp->save = hook;
  mcp->saveContext = context;
  if (!hook) {
    // The server's hook has to go together with the host's, or the next save would call a null
    // function pointer.
    mcp->server.saveHook = nullptr;
    return;
  }
  mcp->server.saveHook = [mcp](std::string* error) {
    // Zero-filled, so a hook that fails without writing a reason gives an empty one rather than
    // stray bytes.
    char message[kSaveMessageBuffer] = {};
    // Any nonzero result counts as saved, and the error text is then left as it was.
    if (mcp->save(mcp->saveContext, message, kSaveMessageBuffer) != 0) return true;
    // The hook may leave the text unterminated at its end.
    if (error) error->assign(message, strnlen(message, kSaveMessageBuffer));
    return false;
  };
}

void tvu_mcp_set_renderer(TVUMcp* mcp, TVUMcpRenderHook hook, void* context) {
  if (!mcp) return;
  mcp->renderer = hook;
  mcp->rendererContext = context;
  if (!hook) {
    // As with the save hook, the wrapper must not outlive the host's function, which it calls
    // without a test.
    mcp->server.rendererHook = nullptr;
    return;
  }
  mcp->server.rendererHook = [mcp](const TVUGameFrame& frame, const tvu::mcp::Server::TextureLookup& textures,
                                   int32_t scale, uint8_t* pixels) {
    // The host asks for textures through a C function and a token: the token is
    // the server's lookup.
    const TVUMcpTextureLookup lookup = [](void* token, uint32_t id) {
      // Turns the token back into the lookup it was made from. A lambda that captures nothing is
      // needed here, since only such a one converts to a plain C function pointer.
      return (*static_cast<const tvu::mcp::Server::TextureLookup*>(token))(id);
    };
    // The C signature takes a plain void pointer, so const is cast away here and put back inside
    // the lookup. The token is the address of the caller's lookup, so the host may use it only
    // while this render call runs.
    void* token = const_cast<tvu::mcp::Server::TextureLookup*>(&textures);
    return mcp->renderer(mcp->rendererContext, &frame, lookup, token, scale, pixels) != 0;
  };
}

const char* tvu_mcp_instructions(void) { return tvu::mcp::instructions(); }

const char* tvu_mcp_words(const char* key, const char* name, int count, const char* files) {
  thread_local std::string kept;
  // Null is made empty before wordsFormat runs, because that reads the first character of both
  // texts.
  name = orEmpty(name);
  files = orEmpty(files);
  const char* format = wordsFormat(orEmpty(key), name, files, count);
  if (!format) return "";
  // Name and files are given as texts in the third field; count is marked by the 1 and given as a
  // number in the fourth.
  const tvu::L10nArg args[] = {{"name", 0, name, 0}, {"count", 1, nullptr, count}, {"files", 0, files, 0}};
  char out[kWordsBuffer];
  // The final 3 is the number of entries in args and must change along with them.
  tvu::l10nFormat(out, sizeof out, format, args, 3);
  // The buffer ends with this call, so the words are copied to the thread's own string, which
  // holds them until the next call on that thread.
  kept = out;
  return kept.c_str();
}

}  // extern "C"
