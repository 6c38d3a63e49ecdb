// Defaults of AddressSanitizer for the test build; ASAN_OPTIONS adds to them.
//
// LeakSanitizer's tracer crashed (SIGSEGV at a small address) while scanning the dynamic TLS
// blocks it had recorded from __tls_get_addr, in processes that had loaded Mesa's driver with
// dlopen: a runtime test then ended with "LeakSanitizer has encountered a fatal error" after
// passing. Without that interception the blocks are not scanned as roots, and the rest of the
// leak check stays.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
