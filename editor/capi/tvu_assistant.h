/* The assistant server family.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_ASSISTANT_H
#define TVU_ASSISTANT_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_game.h"
#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The assistant server family (tvu_assistant): one tool server per open
 * project, one JSON-RPC message in and one reply out, the host's save and
 * picture hooks, and the words of the host's assistant alerts. Texts it returns
 * stay the handle's until the next call that replaces them. */
typedef struct TVUMcp TVUMcp;
/* Non-zero when saved; else the reason is in the message buffer. */
typedef int (*TVUMcpSaveHook)(void* context, char* message, uint32_t capacity);
typedef const TVUGameTexture* (*TVUMcpTextureLookup)(void* token, uint32_t id);
/* Draws the frame at the scale into a zeroed RGBA buffer; non-zero when it did. */
typedef int (*TVUMcpRenderHook)(void* context, const TVUGameFrame* frame, TVUMcpTextureLookup lookup, void* token,
                                int32_t scale, uint8_t* pixels);

/* A server over the game's session; null for a null game. */
TVUMcp* tvu_mcp_create(TVUGame* game, const char* title);
void tvu_mcp_destroy(TVUMcp* mcp);
int tvu_mcp_add_snippet(TVUMcp* mcp, const char* id, const char* title, const char* category,
                        const char* description, const uint8_t* bytes, uint32_t length);
/* One message in; the reply ("" when none is due) stays the handle's until the next call. */
const char* tvu_mcp_handle(TVUMcp* mcp, const char* request, uint32_t length, uint32_t* reply_length);
uint32_t tvu_mcp_changes(TVUMcp* mcp);
const char* tvu_mcp_activity(TVUMcp* mcp, uint32_t* length);
int tvu_mcp_revert(TVUMcp* mcp, uint32_t change_id, char* buffer, uint32_t capacity);
int tvu_mcp_undoable(TVUMcp* mcp);
/* Negative: follow the preference; 0 off; anything else on. */
void tvu_mcp_set_ask_first(TVUMcp* mcp, int value);
int tvu_mcp_accept(TVUMcp* mcp, uint32_t proposal, char* buffer, uint32_t capacity);
int tvu_mcp_reject(TVUMcp* mcp, uint32_t proposal);
/* A null hook takes the save tool away again. */
void tvu_mcp_set_save(TVUMcp* mcp, TVUMcpSaveHook hook, void* context);
void tvu_mcp_set_renderer(TVUMcp* mcp, TVUMcpRenderHook hook, void* context);
const char* tvu_mcp_instructions(void);
/* The host's assistant alert words; kept per thread until the next call there. */
const char* tvu_mcp_words(const char* key, const char* name, int count, const char* files);
/* A client id as the person sees it: its app's name when app is not 0, else its
 * short name; kept per thread until the next call there, so any thread may ask. */
const char* tvu_mcp_client_words(const char* client, int app);

/* The Assistant pane (view kind 82). The host hands it every client session's
 * activity as {"sessions": [...]}; 1 when taken, 0 (the pane unchanged) for a text
 * that does not parse or has no "sessions" array. */
int tvu_mcp_activity_set(TVUViewHandle* view, const char* json, uint32_t length);
/* Takes the oldest of the person's presses ("stop:S", "revert:S:N", "accept:S:N",
 * "reject:S:N") and gives its length, 0 when none waits. A buffer that is not
 * null receives it NUL-terminated, cut to capacity - 1 bytes; the action is
 * taken even when it did not fit. */
uint32_t tvu_mcp_activity_action(TVUViewHandle* view, char* buffer, uint32_t capacity);

/* The ask sheet (view kind 81): the client asks to be let in, or to have a
 * project opened (an empty name asks for "?"). Each question clears the answer
 * and the session switch. */
void tvu_mcp_ask_open(TVUViewHandle* view, const char* client);
void tvu_mcp_ask_open_project(TVUViewHandle* view, const char* client, const char* project);
/* The switch "Allow for this session", 0 or 1; reading leaves it. */
int tvu_mcp_ask_for_session(TVUViewHandle* view);
/* 0 no answer yet, 1 allow or open, 2 deny; the read clears it. */
int tvu_mcp_ask_answer(TVUViewHandle* view);

#ifdef __cplusplus
}
#endif

#endif /* TVU_ASSISTANT_H */
