// Points the leak checker at the suppressions file for the libraries the player
// links (Mesa, X, SDL), which keep allocations until the process ends.

extern "C" const char* __lsan_default_options() { return "suppressions=" TAVLO_LSAN_SUPPRESSIONS; }

// The sanitizer's own record of dynamically loaded libraries' thread-local
// blocks goes wrong for Mesa's driver on this glibc: its tracer then reads a
// bogus address for the main thread and the leak check dies at exit. Without
// that record the blocks are ordinary reachable heap to the leak checker, so
// leaks are still found.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
