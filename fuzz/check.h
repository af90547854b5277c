// A property check that stays in every build type (assert would vanish under
// NDEBUG): it names the failed condition and aborts, which both the fuzzer
// and the seed replay treat as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzz_check_failed(const char* condition, const char* kernel, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed for the %s kernels: %s\n", file, line, kernel, condition);
    std::abort();
}

#define FUZZ_CHECK(condition, kernel) \
    ((condition) ? void(0) : fuzz_check_failed(#condition, kernel, __FILE__, __LINE__))
