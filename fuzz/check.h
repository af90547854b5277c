// A property check that stays in every build type (assert would vanish under
// NDEBUG): it names the failed condition and what was being checked, and
// aborts, which both the fuzzer and the seed replay treat as a crash. The
// context is evaluated only when the check fails.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzz_check_failed(const char* condition, const char* context, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed for %s: %s\n", file, line, context, condition);
    std::abort();
}

#define FUZZ_CHECK(condition, context) \
    ((condition) ? void(0) : fuzz_check_failed(#condition, context, __FILE__, __LINE__))
