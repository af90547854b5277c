/*
 * Probes the CPU on first use and keeps the kernel sets it can run in a static list, so later
 * calls skip the probing and the spans handed out stay valid.
 */
#include <vector>

#include "kernels.h"

namespace wendlet::detail {

std::span<const Kernels* const> available_kernels() {
    static const std::vector<const Kernels*> kernels = [] {
        // Scalar needs no CPU feature, so the list is never empty and active_kernels() can take
        // its last entry.
        std::vector<const Kernels*> found{&scalar_kernels()};
#if defined(__i386__) || defined(__x86_64__)
        // May run before the constructors that would otherwise set this up.
        __builtin_cpu_init();
        if (__builtin_cpu_supports("sse2")) found.push_back(&sse2_kernels());
        if (__builtin_cpu_supports("ssse3")) found.push_back(&ssse3_kernels());
        if (__builtin_cpu_supports("avx2")) found.push_back(&avx2_kernels());
#endif
#if defined(__x86_64__)
        // All four features are required: a CPU with AVX2 that lacks just one of them ends its
        // list with the avx2 set.
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2"))
            found.push_back(&avx512_kernels());
#endif
        return found;
    }();
    return kernels;
}

std::span<const Kernels* const> built_kernels() {
    static const Kernels* const kernels[] = {
        &scalar_kernels(),
#if defined(__i386__) || defined(__x86_64__)
        &sse2_kernels(), &ssse3_kernels(), &avx2_kernels(),
#endif
#if defined(__x86_64__)
        &avx512_kernels(),
#endif
    };
    return kernels;
}

const Kernels& active_kernels() {
    // Relies on the order of the pushes above, so a faster set has to be added after the slower
    // ones.
    static const Kernels& best = *available_kernels().back();
    return best;
}

}  // namespace wendlet::detail
