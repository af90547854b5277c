#include "crc32c.h"

#include <vector>

#include "crc32c_kernels.h"
#include "crc32c_polynomial.h"

namespace wendlet::cli {
namespace {

using Raw = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);

template <Raw kernel>
std::uint32_t conditioned(std::uint32_t crc, std::string_view bytes) {
    return ~kernel(~crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

constexpr Crc32cKernel kTables{"tables", conditioned<crc32c_raw::by_tables>};
#if defined(__i386__) || defined(__x86_64__)
constexpr Crc32cKernel kInstruction{"sse4.2", conditioned<crc32c_raw::by_instruction>};
#endif
#if defined(__x86_64__)
constexpr Crc32cKernel kFolding{"pclmul", conditioned<crc32c_raw::by_folding>};
constexpr Crc32cKernel kWideFolding{"avx512-vpclmul", conditioned<crc32c_raw::by_wide_folding>};
#endif

}  // namespace

std::span<const Crc32cKernel> crc32c_kernels() {
    static const std::vector<Crc32cKernel> kernels = [] {
        std::vector<Crc32cKernel> found{kTables};
#if defined(__i386__) || defined(__x86_64__)
        // May run before the constructors that would otherwise set this up.
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("sse4.2")) return found;
#endif
#if defined(__x86_64__)
        // Folding 16 bytes a multiplication ran at half the instruction's
        // speed (11 GB/s against 23), a multiplication taking two cycles: it
        // comes before the instruction so as not to be chosen, and is listed
        // to be tested, as the wide kernel ends with it.
        bool multiplies = __builtin_cpu_supports("pclmul");
        if (multiplies) found.push_back(kFolding);
#endif
#if defined(__i386__) || defined(__x86_64__)
        found.push_back(kInstruction);
#endif
#if defined(__x86_64__)
        if (multiplies && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq"))
            found.push_back(kWideFolding);
#endif
        return found;
    }();
    return kernels;
}

std::span<const Crc32cKernel> crc32c_built_kernels() {
    static const Crc32cKernel kernels[] = {
        kTables,
#if defined(__x86_64__)
        kFolding,
#endif
#if defined(__i386__) || defined(__x86_64__)
        kInstruction,
#endif
#if defined(__x86_64__)
        kWideFolding,
#endif
    };
    return kernels;
}

std::uint32_t crc32c(std::uint32_t crc, std::string_view bytes) {
    static const auto best = crc32c_kernels().back().checksum;
    return best(crc, bytes);
}

std::uint32_t crc32c_combine(std::uint32_t first, std::uint32_t second, std::uint64_t second_size) {
    return crc32c_polynomial::shift(first, second_size) ^ second;
}

}  // namespace wendlet::cli
