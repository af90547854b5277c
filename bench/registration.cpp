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

using Conversion = std::size_t (*)(std::string_view);

// Long enough for steady figures, short enough for the whole run to stay
// within a few minutes.
constexpr double kMinSeconds = 0.1;
// The reporter keeps the fastest of these.
constexpr int kRepetitions = 5;

void configure(benchmark::internal::Benchmark* run) {
    run->MinTime(kMinSeconds)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
}

void add(const std::string& name, const Case& input, Conversion convert) {
    configure(benchmark::RegisterBenchmark(name.c_str(),
                                 [&input, convert](benchmark::State& state) {
                                     for (auto _ : state) benchmark::DoNotOptimize(convert(input.input));
                                     state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                                             static_cast<std::int64_t>(input.input.size()));
                                 }));
}

// The physical limit: copying as many bytes as the conversion writes,
// between buffers that already exist. Bytes are counted on the input, as
// for the conversions.
void add_memcpy(const std::string& name, const Case& input) {
    configure(benchmark::RegisterBenchmark(name.c_str(),
                                 [&input](benchmark::State& state) {
                                     std::vector<char> from(input.output_size, 'x'), to(input.output_size, 'y');
                                     for (auto _ : state) {
                                         std::memcpy(to.data(), from.data(), to.size());
                                         benchmark::ClobberMemory();
                                     }
                                     state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                                             static_cast<std::int64_t>(input.input.size()));
                                 }));
}

// A copy of the output into a fresh string of `capacity` bytes, as each
// conversion makes one: what allocating it and the first touch of its pages
// cost at each size.
void add_fresh_copy(const std::string& name, const Case& input, std::size_t capacity) {
    configure(benchmark::RegisterBenchmark(name.c_str(), [&input, capacity](benchmark::State& state) {
        std::string from(input.output_size, 'x');
        for (auto _ : state) {
            std::string to;
            to.resize_and_overwrite(capacity, [&](char* out, std::size_t) {
                std::memcpy(out, from.data(), from.size());
                return from.size();
            });
            benchmark::DoNotOptimize(to.data());
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                static_cast<std::int64_t>(input.input.size()));
    }));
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
        add_fresh_copy(run_name("scale-encode", input.name, kFreshCopy), input,
                       input.output_size + wendlet::detail::kEncodeSlack);
    }
    for (const Case& input : cases.decode) {
        add(run_name("scale-decode", input.name, ours.name), input, ours.decode);
        // The decoder's buffer is as large as its input.
        add_fresh_copy(run_name("scale-decode", input.name, kFreshCopy), input, input.input.size());
    }
}

}  // namespace bench
