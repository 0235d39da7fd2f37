#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property of the code under test: report it and abort, which both libFuzzer and the
// corpus replay treat as a failure with the input kept.
#define BRIMVALE_FUZZ_CHECK(condition)                                                            \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
