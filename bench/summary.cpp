/*
 * Looks up recorded run times and prints them as two reports: speeds with ratios against the other
 * contenders, and cost per input byte across sizes. A time is found by the name run_name builds
 * from group, input and contender, so the strings here must match those the runs were registered
 * under. A missing time stays an empty optional until it prints as a dash, and no ratio is
 * computed from it.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "registration.h"
#include "run_names.h"

namespace bench {
namespace {

// The goals: ours at least this many times the faster peer in both
// directions, and encoding at least this share of memcpy's speed on Big5.
constexpr double kPeerGoal = 4.0;
constexpr double kMemcpyGoal = 0.6;

struct Row {
    std::optional<double> ours, scalar, curl, boost, memcpy;
};

Row row(const RecordingReporter& times, const char* group, const Case& input) {
    auto at = [&](const char* contender) { return times.seconds(run_name(group, input.name, contender)); };
    return {at("ours"), at("scalar"), at("curl"), at("boost"), at("memcpy")};
}

void print_speed(std::optional<double> seconds, std::size_t bytes) {
    if (seconds) std::printf(" %9.0f", static_cast<double>(bytes) / *seconds / 1e6);
    else std::printf(" %9s", "-");
}

// How many times faster ours is than `other`, with a mark where there is a goal.
void print_ratio(std::optional<double> ours, std::optional<double> other, std::optional<double> goal) {
    if (!ours || !other) {
        std::printf(" %12s", "-");
        return;
    }
    // These are times, not speeds, so ours is the divisor: 0.009 s against our 0.002 s gives 4.50.
    double ratio = *other / *ours;
    // The goal is tested on the unrounded ratio, so 3.996 against 4.0 prints as 4.00 with MISS.
    std::printf(" %6.2f %-5s", ratio, !goal ? "" : ratio >= *goal ? "met" : "MISS");
}

// The smaller time wins; if one is missing the other stands in, and with both missing the result
// is empty.
std::optional<double> faster(std::optional<double> a, std::optional<double> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

void print_direction(const RecordingReporter& times, const char* group, const std::vector<Case>& inputs,
                     bool against_memcpy) {
    std::printf("\n%s, MB/s of input%*s ours    scalar      curl     boost    memcpy  ours/peer(>=%.0f)", group,
                static_cast<int>(12 - std::char_traits<char>::length(group)), "", kPeerGoal);
    if (against_memcpy) std::printf("  ours/memcpy(>=%.1f on big5)", kMemcpyGoal);
    std::printf("\n");
    for (const Case& input : inputs) {
        Row r = row(times, group, input);
        std::printf("%-21s", input.name.c_str());
        // The memcpy run copies the output's size, but its time too is divided by the input's
        // size, so the speeds in a row compare directly.
        for (auto seconds : {r.ours, r.scalar, r.curl, r.boost, r.memcpy}) print_speed(seconds, input.input.size());
        std::printf("   ");
        print_ratio(r.ours, faster(r.curl, r.boost), kPeerGoal);
        if (against_memcpy) {
            std::printf("     ");
            print_ratio(r.ours, r.memcpy, input.name == "big5" ? std::optional(kMemcpyGoal) : std::nullopt);
        }
        std::printf("\n");
    }
}

void print_scaling_row(const RecordingReporter& times, const char* group, const char* contender,
                       const std::vector<Case>& inputs) {
    std::printf("%-13s %-11s", group, contender);
    // Zero stands for no time seen yet; without that test below, std::min would keep lowest at 0.
    double lowest = 0, highest = 0;
    for (const Case& input : inputs) {
        auto seconds = times.seconds(run_name(group, input.name, contender));
        if (!seconds) {
            std::printf(" %8s", "-");
            continue;
        }
        double per_byte = *seconds * 1e9 / static_cast<double>(input.input.size());
        lowest = lowest == 0 ? per_byte : std::min(lowest, per_byte);
        highest = std::max(highest, per_byte);
        std::printf(" %8.3f", per_byte);
    }
    // Skipped when the row has no times, which also avoids dividing by zero. Costs from 0.500 to
    // 0.750 ns print 1.50.
    if (lowest > 0) std::printf("   %5.2f", highest / lowest);
    std::printf("\n");
}

}  // namespace

void print_comparisons(const RecordingReporter& times, const Cases& cases) {
    std::printf("\nRatios are speed over speed: above 1, ours is faster. "
                "Peer: the faster of curl and boost.\n");
    print_direction(times, "encode", cases.encode, true);
    std::printf("\nDecoding inputs: the encoded form of each text above, a mostly plain text and a web log.");
    print_direction(times, "decode", cases.decode, false);
}

void print_scaling(const RecordingReporter& times, const Cases& cases) {
    // The empty string padded to 25 covers the row labels, 13 + 1 + 11 characters wide.
    std::printf("\nScaling, ns per input byte (Big5 text and its encoded form). %s: ours without the\n"
                "allocation, into a buffer used over and over; %s: the output copied into a fresh\n"
                "buffer as large as ours, what the allocator and the first touch of its pages cost\n%-25s",
                kKernelOnly, kFreshCopy, "");
    // The decode rows print under these headings too, so cases.decode must hold the same sizes in
    // the same order.
    for (const Case& input : cases.encode) std::printf(" %8s", input.name.c_str());
    std::printf("   max/min\n");
    for (const char* contender : {"ours", kKernelOnly, kFreshCopy})
        print_scaling_row(times, "scale-encode", contender, cases.encode);
    for (const char* contender : {"ours", kKernelOnly, kFreshCopy})
        print_scaling_row(times, "scale-decode", contender, cases.decode);
}

}  // namespace bench
