#include "filter_run.h"

#include "charset_choice.h"
#include "output.h"
#include "piece_reader.h"
#include "reports.h"
#include "second_pass.h"
#include "stream_codec.h"

namespace wendlet::cli {
namespace {

// While it lives, the input flushes out before it waits.
class FlushBeforeWaiting {
public:
    FlushBeforeWaiting(Input& input, Output& out) : input_(input) { input_.flush_before_waiting(&out); }
    ~FlushBeforeWaiting() { input_.flush_before_waiting(nullptr); }
    FlushBeforeWaiting(const FlushBeforeWaiting&) = delete;
    FlushBeforeWaiting& operator=(const FlushBeforeWaiting&) = delete;

private:
    Input& input_;
};

RunOutcome convert_into(int out_fd, Input& input, const Options& options, std::span<Charset> charsets,
                        Charset* target, std::size_t block, const Filter::Report& report, UnitCounts* counts,
                        WholePass pass = WholePass::only) {
    Output out(out_fd, encoded_size_bound(block));
    FlushBeforeWaiting streaming(input, out);
    Filter::Report failures = report;
    if (options.quiet) failures = [](std::string_view) {};
    Filter filter(options.mode, charsets, target, options.by_line, block, failures, counts, pass, options.dialect);
    Outcome outcome;
    try {
        outcome = filter.run(input, out);
    } catch (const InputError& error) {
        // What was converted before the input failed is still the user's.
        try {
            out.flush_settled();
        } catch (const WriteFailure&) {
            // Both failed; the caller tells of the write, so the read is told here.
            report(error.what());
            throw;
        }
        throw;
    }
    out.finish();
    return {outcome, filter.lines(), filter.target_lacked()};
}

// The rest of the input as it stands.
void copy_into(int out_fd, Input& input, std::size_t block) {
    Output out(out_fd, block);
    PieceReader piece(input, false);
    for (;;) {
        Part part = piece.next();
        out.append(part.bytes);
        if (part.last) break;
    }
    out.finish();
}

}  // namespace

RunOutcome run_filter(Input& input, const Options& options, Charsets& charsets, std::size_t block, int out_fd,
                      const Filter::Report& report, Withheld withheld, UnitCounts* counts) {
    Charset* target = charsets.target ? &*charsets.target : nullptr;
    // Line by line, a line that does not convert goes out unchanged, so each
    // line is checked on its own and nothing waits for the whole input.
    if (charsets.tried.empty() || options.by_line)
        return convert_into(out_fd, input, options, charsets.tried, target, block, report, counts);
    KeptInput kept(input);
    std::vector<Text> reports;
    auto hold = [&](std::string_view text) { reports.emplace_back(text); };
    std::vector<Text> failures;
    std::vector<std::optional<Text>> lacking(charsets.tried.size());
    CharsetChoice choice(charsets.tried.size(), options.mode != Mode::encode);
    // The try of the charset that the input goes through as the tries stand, and its reports.
    RunOutcome first{Outcome::withheld, {}};
    std::vector<Text> first_reports;
    std::size_t k = 0;
    for (; !choice.settled(); ++k) {
        reports.clear();
        std::span<Charset> one = std::span(charsets.tried).subspan(k, 1);
        RunOutcome tried{Outcome::withheld, {}};
        auto check = [&] {
            tried = convert_into(Output::kDiscard, input, options, one, target, block, hold, nullptr, WholePass::check);
            if (tried.target_lacked) choice.target_lacked();
            return tried.outcome;
        };
        if (k == 0) {
            choice.attempt(k, one.front().converter, check);
        } else {
            // Each try reads the input again, at least as far as the one before stopped.
            SecondPass again(input, 0, FirstPass::stopped_early);
            again.ended(choice.attempt(k, one.front().converter, check));
        }
        if (tried.outcome == Outcome::withheld && !reports.empty()) {
            // Its one report, of the text that did not convert; none when quiet.
            if (tried.target_lacked) lacking[k] = std::move(reports.back());
            else failures.push_back(std::move(reports.back()));
        } else if (choice.best() == k) {
            first = tried;
            first_reports = std::move(reports);
        }
    }
    std::size_t last = k - 1;
    if (choice.outcome() == Outcome::withheld) {
        if (choice.target_lacks()) {
            if (auto& told = lacking[*choice.best()]) report(*told);
        } else if (!failures.empty()) {
            report(none_converts_report(failures));
        }
        if (withheld == Withheld::copied) {
            SecondPass copy(input, 0);
            copy_into(out_fd, input, block);
            copy.ended(first.outcome);
        }
        if (counts) withheld == Withheld::copied ? counts->unchanged() : counts->withheld();
        return first;
    }
    for (const Text& held : first_reports) report(held);
    std::size_t chosen = *choice.best();
    // A later try that did not convert stopped where it failed.
    SecondPass second_pass(input, 0, chosen == last ? FirstPass::whole : FirstPass::stopped_early);
    std::span<Charset> chosen_one = std::span(charsets.tried).subspan(chosen, 1);
    Outcome second = second_pass.run([&] {
        return convert_into(out_fd, input, options, chosen_one, target, block, [](std::string_view) {}, nullptr,
                            first.outcome == Outcome::converted ? WholePass::write : WholePass::only)
            .outcome;
    });
    if (second != first.outcome) input.read_back_otherwise();
    if (counts) {
        if (first.outcome == Outcome::converted) counts->converted(chosen);
        else counts->unchanged();
    }
    return first;
}

}  // namespace wendlet::cli
