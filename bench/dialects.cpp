/*
 * Measures what each dialect of the codec costs relative to the form dialect. Registration makes
 * one benchmark for each round, case and variant; once they have run, printing looks the times up
 * in the reporter under the same run_name and divides them by the form dialect's. Both sides walk
 * the same variant tables, so names match. The cases must outlive the runs, because the registered
 * steps refer to them.
 */
#include "dialects.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "dialect_rules.h"
#include "run_names.h"
#include "url_codec.h"

namespace bench {
namespace {

// For each round, so five rounds give a variant at least half a second on each case.
constexpr double kMinSeconds = 0.1;
// Rounds of every variant in turn, rather than repetitions of one after
// another, so that a busy spell of the machine falls on all of them alike;
// the reporter keeps each one's fastest round.
constexpr int kRounds = 5;
// At most this many times the form dialect's time.
constexpr double kRfc3986Goal = 1.05;
constexpr double kKeptGoal = 1.5;

// One column of the report. goal is the highest accepted ratio to the form dialect's time; 0
// prints the ratio without a verdict.
struct Variant {
    const char* name;
    wendlet::Dialect dialect;
    double goal;
};

wendlet::Dialect dialect_of(bool rfc3986, std::string_view kept, bool lenient) {
    wendlet::Dialect dialect;
    dialect.rfc3986 = rfc3986;
    dialect.lenient = lenient;
    for (char mark : kept) dialect.kept.add(static_cast<unsigned char>(mark));
    return dialect;
}

// A path's one mark, a query's, and every mark that can be kept.
const std::string kEveryMark = "!\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~";

// The form dialect must stay at index 0, since print_group divides by that entry. The table is
// static, so the returned pointer stays valid until the benchmarks are registered and printed.
const Variant* encode_variants(std::size_t& count) {
    static const Variant variants[] = {
        {"form", dialect_of(false, "", false), 1.0},
        {"rfc3986", dialect_of(true, "", false), kRfc3986Goal},
        {"keep=/", dialect_of(false, "/", false), kKeptGoal},
        {"rfc3986 keep=/", dialect_of(true, "/", false), kKeptGoal},
        {"keep==&", dialect_of(false, "=&", false), kKeptGoal},
        {"keep=every mark", dialect_of(false, kEveryMark, false), kKeptGoal},
    };
    count = std::size(variants);
    return variants;
}

// Index 0 is again the form dialect, the divisor for the others.
const Variant* decode_variants(std::size_t& count) {
    static const Variant variants[] = {
        {"form", dialect_of(false, "", false), 1.0},
        {"rfc3986", dialect_of(true, "", false), kRfc3986Goal},
        // No goal of its own in the codec: its goal is the whole filter's.
        {"lenient", dialect_of(false, "", true), 0.0},
    };
    count = std::size(variants);
    return variants;
}

template <class Step>
void add(const std::string& name, const Case& input, Step step) {
    // The body runs long after this call returns: step is copied into it, but input is held by
    // reference, so the vector of cases must not be moved or resized before then.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&input, step](benchmark::State& state) {
                                     for (auto _ : state) step();
                                     // Counts input bytes, so the rates of all variants compare
                                     // within a case.
                                     state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                                             static_cast<std::int64_t>(input.input.size()));
                                 })
        ->MinTime(kMinSeconds)
        ->Unit(benchmark::kMicrosecond);
}

void print_group(const RecordingReporter& times, const char* group, const std::vector<Case>& inputs,
                 const Variant* variants, std::size_t count) {
    std::printf("\n%s, time over the form dialect's (goal)\n%-21s", group, "");
    // Starts at 1 because variant 0 is the divisor and would show 1.000 throughout.
    for (std::size_t v = 1; v < count; ++v) std::printf(" %20s", variants[v].name);
    std::printf("\n");
    for (const Case& input : inputs) {
        std::printf("%-21s", input.name.c_str());
        auto form = times.seconds(run_name(group, input.name, variants[0].name));
        for (std::size_t v = 1; v < count; ++v) {
            auto seconds = times.seconds(run_name(group, input.name, variants[v].name));
            // A benchmark that was filtered out or failed has no time. Without the form dialect's,
            // the whole row shows dashes.
            if (!form || !seconds) {
                std::printf(" %20s", "-");
                continue;
            }
            double ratio = *seconds / *form;
            // The verdict uses the unrounded ratio. Against a goal of 1.05, 2.08 over 2.00
            // microseconds is 1.040 and met, while 1.0502 prints as 1.050 and still reads MISS.
            const char* verdict = variants[v].goal == 0 ? "" : ratio <= variants[v].goal ? "met" : "MISS";
            // Fills 21 columns, as the headings and dashes do, so the table stays aligned.
            std::printf(" %13.3f %-6s", ratio, verdict);
        }
        std::printf("\n");
    }
}

}  // namespace

void register_dialects(const Cases& cases) {
    std::size_t encodings = 0, decodings = 0;
    const Variant* encode = encode_variants(encodings);
    const Variant* decode = decode_variants(decodings);
    // Each round registers the same names again; the reporter folds them into one entry by keeping
    // the lowest time.
    for (int round = 0; round < kRounds; ++round) {
        for (const Case& input : cases.encode) {
            for (std::size_t v = 0; v < encodings; ++v) {
                add(run_name("dialect-encode", input.name, encode[v].name), input,
                    [&input, rules = wendlet::EncodeRules(encode[v].dialect)] {
                        benchmark::DoNotOptimize(wendlet::url_encode(input.input, rules).size());
                    });
            }
        }
        for (const Case& input : cases.decode) {
            for (std::size_t v = 0; v < decodings; ++v) {
                add(run_name("dialect-decode", input.name, decode[v].name), input,
                    [&input, rules = wendlet::DecodeRules(decode[v].dialect)] {
                        benchmark::DoNotOptimize(wendlet::url_decode(input.input, rules).size());
                    });
            }
        }
    }
}

void print_dialects(const RecordingReporter& times, const Cases& cases) {
    std::size_t count = 0;
    const Variant* variants = encode_variants(count);
    print_group(times, "dialect-encode", cases.encode, variants, count);
    // Overwrites count with the decoding table's length, so the encoding group has to be printed
    // before this.
    variants = decode_variants(count);
    print_group(times, "dialect-decode", cases.decode, variants, count);
}

}  // namespace bench
