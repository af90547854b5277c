// wendlet-bench: our codec against libcurl, Boost.URL and memcpy on the
// same inputs, then ours alone from 1 KiB to 64 MiB, then wendlet-cli as a
// whole process against PHP and cat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

#include "cases.h"
#include "dialects.h"
#include "recording_reporter.h"
#include "registration.h"
#include "summary.h"
#include "whole_process.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const bench::Cases comparison = bench::comparison_cases(std::size_t{1} << 20);
    const bench::Cases scaling = bench::scaling_cases({std::size_t{1} << 10, std::size_t{64} << 10,
                                                       std::size_t{1} << 20, std::size_t{16} << 20,
                                                       std::size_t{64} << 20});
    bench::register_comparisons(comparison);
    bench::register_scaling(scaling);
    bench::register_dialects(comparison);

    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::print_comparisons(reporter, comparison);
    bench::print_scaling(reporter, scaling);
    bench::print_dialects(reporter, comparison);
    benchmark::Shutdown();
    try {
        bench::print_whole_process(WENDLET_CLI_PATH);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wendlet-bench: whole-process figures: %s\n", error.what());
        return 1;
    }
    return 0;
}
