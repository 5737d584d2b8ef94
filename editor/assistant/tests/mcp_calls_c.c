/* The assistant family from C11, each call once with null arguments as a
 * careless host would make it. Answers 0 when every neutral answer holds, else
 * the line of the first that failed. */
#include <string.h>

#include "editor/capi/tvu_assistant.h"

#define CHECK(condition) \
  do {                   \
    if (!(condition)) return __LINE__; \
  } while (0)

int tvuMcpCallsInC(void) {
  uint32_t length = 7;
  CHECK(tvu_mcp_create(NULL, NULL) == NULL);
  tvu_mcp_destroy(NULL);
  CHECK(tvu_mcp_add_snippet(NULL, NULL, NULL, NULL, NULL, NULL, 0) == 0);
  CHECK(strcmp(tvu_mcp_handle(NULL, NULL, 0, &length), "") == 0 && length == 0);
  CHECK(tvu_mcp_changes(NULL) == 0);
  length = 7;
  CHECK(strcmp(tvu_mcp_activity(NULL, &length), "") == 0 && length == 0);
  CHECK(tvu_mcp_revert(NULL, 0, NULL, 0) == 0);
  CHECK(tvu_mcp_undoable(NULL) == 0);
  tvu_mcp_set_ask_first(NULL, 0);
  CHECK(tvu_mcp_accept(NULL, 0, NULL, 0) == 0);
  CHECK(tvu_mcp_reject(NULL, 0) == 0);
  tvu_mcp_set_save(NULL, NULL, NULL);
  tvu_mcp_set_renderer(NULL, NULL, NULL);
  CHECK(strncmp(tvu_mcp_instructions(), "Tavlo makes games", 17) == 0);
  CHECK(strcmp(tvu_mcp_words(NULL, NULL, 0, NULL), "") == 0);
  CHECK(strcmp(tvu_mcp_client_words(NULL, 1), "An AI app") == 0);
  return 0;
}
