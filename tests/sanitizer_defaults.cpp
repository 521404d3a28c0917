// Built into every test program of a sanitized build: any finding fails its test, and leaks
// that belong to system libraries (the font configuration's caches, kept for the life of the
// process) are not reported as ours.

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

// The leak checker's record of the thread-local storage of libraries loaded at run time (Qt's
// image plugins) is corrupt in this toolchain and crashes the checker at exit ("Tracer caught
// signal 11" after a test has passed). Without that record it still scans every thread's stack,
// registers and static thread-local storage.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
