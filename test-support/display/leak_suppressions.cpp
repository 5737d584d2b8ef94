// Points the leak checker at the suppressions file for the libraries the player
// links (Mesa, X, SDL), which keep allocations until the process ends.

extern "C" const char* __lsan_default_options() { return "suppressions=" TAVLO_LSAN_SUPPRESSIONS; }
