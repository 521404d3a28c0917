// Built into every test program of a sanitized build: any finding fails its test, and leaks
// that belong to system libraries (the font configuration's caches, kept for the life of the
// process) are not reported as ours.

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
