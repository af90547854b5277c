#include "filter_run.h"

#include "output.h"
#include "piece_reader.h"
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

RunOutcome convert_into(int out_fd, Input& input, const Options& options, Charset* charset, std::size_t block,
                          const Filter::Report& report) {
    Output out(out_fd, encoded_size_bound(block));
    FlushBeforeWaiting streaming(input, out);
    Filter::Report failures = report;
    if (options.quiet) failures = [](std::string_view) {};
    Filter filter(options.mode, charset, options.by_line, block, failures);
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
    return {outcome, filter.lines()};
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

RunOutcome run_filter(Input& input, const Options& options, Charset* charset, std::size_t block, int out_fd,
                        const Filter::Report& report, Withheld withheld) {
    // Line by line, a line that does not convert goes out unchanged, so each
    // line is checked on its own and nothing waits for the whole input.
    if (!charset || options.by_line) return convert_into(out_fd, input, options, charset, block, report);
    KeptInput kept(input);
    RunOutcome first = convert_into(Output::kDiscard, input, options, charset, block, report);
    if (first.outcome == Outcome::withheld) {
        if (withheld == Withheld::copied) {
            SecondPass copy(input, 0);
            copy_into(out_fd, input, block);
            copy.ended(first.outcome);
        }
        return first;
    }
    SecondPass second_pass(input, 0);
    Outcome second =
        second_pass.ended(convert_into(out_fd, input, options, charset, block, [](std::string_view) {}).outcome);
    if (second != first.outcome) input.read_back_otherwise();
    return first;
}

}  // namespace wendlet::cli
