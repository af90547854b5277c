/*
 * Prints a start-up block and a conversion block, each with rows of median and minimum followed by
 * ratios of the program to its yardstick. A missed goal is only printed and changes no exit code.
 * Every series needs at least one run, since the median of none throws.
 */
#include "report.h"

#include <cstdio>
#include <optional>

namespace winbench {
namespace {

// Ours may take this many times the time of its yardstick.
constexpr double kStartUpGoal = 1.5;
constexpr double kConversionGoal = 2.0;

void PrintRow(const char* name, const Times& times) {
    std::printf("  %-44s %8.1f %8.1f\n", name, times.Median(), times.Min());
}

void PrintRatio(const char* name, const Times& ours, const Times& yardstick, std::optional<double> goal) {
    // The second ratio sets the fastest run of each side against the other, whichever rounds they
    // came from.
    double median = ours.Median() / yardstick.Median(), best = ours.Min() / yardstick.Min();
    std::printf("  %-44s %8.2f %8.2f", name, median, best);
    // The unrounded median decides: against a goal of 1.5, a ratio of 1.504 prints as 1.50 and is
    // still missed.
    if (goal) std::printf("   goal <= %.1f: %s", *goal, median <= *goal ? "met" : "MISSED");
    std::printf("\n");
}

}  // namespace

void PrintReport(const char* program, const StartUpTimes& start_up, const ConversionTimes& conversion) {
    // The empty string padded to 31 puts the headings over the columns for a program name of six
    // characters: 6 + 11 + 31 + 7 is 55, as is 2 + 44 + 1 + 8 in a row.
    std::printf("\n%s under Wine%*s median      min\n", program, 31, "");
    std::printf("start-up, ms, %zu runs: CreateProcess until the main window is shown and painted\n",
                start_up.ours.runs.size());
    PrintRow("ours", start_up.ours);
    PrintRow("bare Win32 window", start_up.bare);
    PrintRatio("ratio ours / bare", start_up.ours, start_up.bare, kStartUpGoal);
    // The input size appears twice because the decoded output is the input again.
    std::printf("conversion, ms, %zu runs: %zu bytes in, %zu + %zu bytes out\n", conversion.click.shown.runs.size(),
                conversion.input_bytes, conversion.encoded_bytes, conversion.input_bytes);
    PrintRow("click, until its handler has returned", conversion.click.filled);
    PrintRow("click, until both fields are painted", conversion.click.shown);
    PrintRow("set-only, both texts set (in-process edits)", conversion.set_only.filled);
    PrintRow("set-only, until both are painted", conversion.set_only.shown);
    PrintRatio("ratio click / set-only, until painted", conversion.click.shown, conversion.set_only.shown,
               kConversionGoal);
    PrintRatio("ratio click / set-only, filled only", conversion.click.filled, conversion.set_only.filled,
               std::nullopt);
}

}  // namespace winbench
