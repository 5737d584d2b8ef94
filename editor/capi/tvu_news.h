/* The news family of the core's C interface: the release notes built into the
 * editor, offered once after an update. Main thread only. */
#ifndef TVU_NEWS_H
#define TVU_NEWS_H

#ifdef __cplusplus
extern "C" {
#endif

/* At start-up, after the preferences are loaded: whether the application was
 * used before (a stored preference, recents or saved projects exist). The last
 * version seen lives in the preference "whats_new.seen", which the host
 * persists with the others. */
void tvu_whats_new_launch(int used_before);
/* 1 while an announced release waits to be offered, else 0. */
int tvu_whats_new_pending(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_NEWS_H */
