#include "registration.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "contenders.h"
#include "kernels.h"
#include "run_names.h"

namespace bench {
namespace {

using wendlet::detail::Kernels;

using Conversion = std::size_t (*)(std::string_view);

// Long enough for steady figures, short enough for the whole run to stay
// within a few minutes.
constexpr double kMinSeconds = 0.1;
// The reporter keeps the fastest of these.
constexpr int kRepetitions = 5;

// Registers a benchmark that calls prepare() once and runs the step it
// returns once per iteration. Every benchmark counts the bytes of its
// input, so that rates compare within a case.
template <class Prepare>
void add_run(const std::string& name, const Case& input, Prepare prepare) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&input, prepare](benchmark::State& state) {
                                     auto step = prepare();
                                     for (auto _ : state) step();
                                     state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                                             static_cast<std::int64_t>(input.input.size()));
                                 })
        ->MinTime(kMinSeconds)
        ->Repetitions(kRepetitions)
        ->Unit(benchmark::kMicrosecond);
}

void add(const std::string& name, const Case& input, Conversion convert) {
    add_run(name, input, [&input, convert] {
        return [&input, convert] { benchmark::DoNotOptimize(convert(input.input)); };
    });
}

// The physical limit: copying as many bytes as the conversion writes,
// between buffers that already exist.
void add_memcpy(const std::string& name, const Case& input) {
    add_run(name, input, [&input] {
        return [from = std::vector<char>(input.output_size, 'x'), to = std::vector<char>(input.output_size, 'y')]() mutable {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        };
    });
}

// A copy of the output into a fresh string of `capacity` bytes, as each
// conversion makes one: what allocating it and the first touch of its pages
// cost at each size.
void add_fresh_copy(const std::string& name, const Case& input, std::size_t capacity) {
    add_run(name, input, [&input, capacity] {
        return [from = std::string(input.output_size, 'x'), capacity] {
            std::string to;
            to.resize_and_overwrite(capacity, [&](char* out, std::size_t) {
                std::memcpy(out, from.data(), from.size());
                return from.size();
            });
            benchmark::DoNotOptimize(to.data());
        };
    });
}

// Ours without the allocation: the fastest kernels, straight into a buffer
// that is used over and over.
void add_kernel_encode(const std::string& name, const Case& input) {
    add_run(name, input, [&input] {
        const Kernels& kernels = wendlet::detail::active_kernels();
        auto src = reinterpret_cast<const unsigned char*>(input.input.data());
        return [&kernels, src, &input, to = std::vector<char>(input.output_size + wendlet::detail::kEncodeSlack)]() mutable {
            benchmark::DoNotOptimize(kernels.escaped_count(wendlet::kFormEncoding, src, input.input.size()));
            benchmark::DoNotOptimize(kernels.encode(wendlet::kFormEncoding, src, input.input.size(), to.data()));
        };
    });
}

void add_kernel_decode(const std::string& name, const Case& input) {
    add_run(name, input, [&input] {
        const Kernels& kernels = wendlet::detail::active_kernels();
        auto src = reinterpret_cast<const unsigned char*>(input.input.data());
        return [&kernels, src, &input, to = std::vector<char>(input.input.size())]() mutable {
            benchmark::DoNotOptimize(kernels.decode(wendlet::kFormDecoding, src, input.input.size(), to.data()));
        };
    });
}

}  // namespace

void register_comparisons(const Cases& cases) {
    for (const Case& input : cases.encode) {
        for (const Contender& contender : contenders())
            add(run_name("encode", input.name, contender.name), input, contender.encode);
        add_memcpy(run_name("encode", input.name, "memcpy"), input);
    }
    for (const Case& input : cases.decode) {
        for (const Contender& contender : contenders())
            add(run_name("decode", input.name, contender.name), input, contender.decode);
        add_memcpy(run_name("decode", input.name, "memcpy"), input);
    }
}

void register_scaling(const Cases& cases) {
    const Contender& ours = contenders().front();
    for (const Case& input : cases.encode) {
        add(run_name("scale-encode", input.name, ours.name), input, ours.encode);
        add_kernel_encode(run_name("scale-encode", input.name, kKernelOnly), input);
        add_fresh_copy(run_name("scale-encode", input.name, kFreshCopy), input,
                       input.output_size + wendlet::detail::kEncodeSlack);
    }
    for (const Case& input : cases.decode) {
        add(run_name("scale-decode", input.name, ours.name), input, ours.decode);
        add_kernel_decode(run_name("scale-decode", input.name, kKernelOnly), input);
        // The decoder's buffer is as large as its input.
        add_fresh_copy(run_name("scale-decode", input.name, kFreshCopy), input, input.input.size());
    }
}

}  // namespace bench
