/* The words a person sees for an assistant client, from the id it reported. */
#ifndef TVU_ASSISTANT_NAMES_H
#define TVU_ASSISTANT_NAMES_H

#ifdef __cplusplus
extern "C" {
#endif

/* A client id as the person sees it: its app's name when app is not 0, else its
   short name; kept per thread until the next call there. */
const char* tvu_mcp_client_words(const char* client, int app);

#ifdef __cplusplus
}
#endif

#endif /* TVU_ASSISTANT_NAMES_H */
