// QtWebEngine's bundled Chromium deletes some of its own objects through a base of another size.
// AddressSanitizer stops the program at the first one, inside the library and far from our code,
// so programs that show a web view turn that one check off; every other check stays on, and
// ASAN_OPTIONS given at run time still add to these.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif
