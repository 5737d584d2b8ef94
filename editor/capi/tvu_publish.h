/* The publish family: pages on the public page site and 7-day play links. This
 * build sends no publish request: tvu_publish_built is 0, and the host then only
 * keeps the kept-state text between runs. Texts returned stay valid until the
 * next call that changes the publish state. Main thread only. */
#ifndef TVU_PUBLISH_H
#define TVU_PUBLISH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct TVUGame;

typedef struct TVUPublishPage {
  const char* id;
  const char* url;
  const char* reserved1;
  const char* title;
  const char* description;
  const char* author;
  const char* cover;
  const char* visibility;
  uint32_t show_code;
  uint32_t allow_open;
  const char* reserved2;
  const char* reserved4;
  int32_t shown;
  uint32_t drawing;
  const char* reserved5;
  const char* reason;
  uint32_t reserved6;
  int32_t review;
  const char* published_at;
  const char* updated_at;
  const char* review_error;
} TVUPublishPage;

typedef struct TVUPublishProject {
  int32_t state;
  uint32_t busy;
  const char* error;
  uint32_t listed;
  uint32_t known;
  TVUPublishPage page;
  uint32_t change_count;
  uint32_t reserved;
} TVUPublishProject;

typedef struct TVUPublishChange {
  const char* file;
  uint32_t kind; /* 1 added, 2 removed, 0 changed */
  uint32_t counted;
  int32_t added;
  int32_t removed;
} TVUPublishChange;

typedef struct TVUPublishLink {
  int32_t state; /* 0 none, 2 being made, 3 live, 4 expired, 5 failed */
  uint32_t reserved;
  const char* url;
  const char* expires_at;
  int64_t expires;
  const char* error;
} TVUPublishLink;

typedef struct TVUPublishDetails {
  const char* title;
  const char* description;
  const char* visibility;
  int32_t show_code;  /* negative: not given */
  int32_t allow_open; /* negative: not given */
  const char* cover;
  const char* author;
} TVUPublishDetails;

uint32_t tvu_publish_built(void);
void tvu_publish_restore(const char* kept);
uint32_t tvu_publish_kept_generation(void);
uint32_t tvu_publish_generation(void);
/* Empty: the stored value is to be removed. */
const char* tvu_publish_kept(void);
void tvu_publish_project(struct TVUGame* game, TVUPublishProject* out);
uint32_t tvu_publish_change_count(void);
uint32_t tvu_publish_change(uint32_t index, TVUPublishChange* out);
uint32_t tvu_publish_page_count(void);
uint32_t tvu_publish_page(uint32_t index, TVUPublishPage* out);
uint32_t tvu_publish_listed(void);
uint32_t tvu_publish_cap(void);
uint32_t tvu_publish_counted(void);
const char* tvu_publish_error(void);
uint32_t tvu_publish_busy(void);
void tvu_publish_link(struct TVUGame* game, int64_t now, TVUPublishLink* out);
uint32_t tvu_publish_refresh(void);
uint32_t tvu_publish_publish(struct TVUGame* game, const TVUPublishDetails* details);
uint32_t tvu_publish_republish(struct TVUGame* game, const TVUPublishDetails* details);
uint32_t tvu_publish_edit(const char* page, const TVUPublishDetails* details);
uint32_t tvu_publish_withdraw(const char* page);
uint32_t tvu_publish_review(const char* page);
uint32_t tvu_publish_make_link(struct TVUGame* game);
void tvu_publish_reset(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_PUBLISH_H */
