#include "filter_run.h"

#include "output.h"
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

Outcome convert_into(int out_fd, Input& input, const Options& options, Charset* charset, std::size_t block,
                     const Filter::Report& report) {
    Output out(out_fd, encoded_size_bound(block));
    FlushBeforeWaiting streaming(input, out);
    Outcome outcome;
    try {
        outcome = Filter(options.mode, charset, options.by_line, block, report).run(input, out);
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
    return outcome;
}

}  // namespace

Outcome run_filter(Input& input, const Options& options, Charset* charset, std::size_t block, int out_fd,
                   const Filter::Report& report) {
    // Line by line, a line that does not convert goes out unchanged, so each
    // line is checked on its own and nothing waits for the whole input.
    if (!charset || options.by_line) return convert_into(out_fd, input, options, charset, block, report);
    KeptInput kept(input);
    Outcome outcome = convert_into(Output::kDiscard, input, options, charset, block, report);
    if (outcome == Outcome::withheld) return outcome;
    SecondPass second_pass(input, 0);
    Outcome second = second_pass.ended(convert_into(out_fd, input, options, charset, block, [](std::string_view) {}));
    if (second != outcome) input.read_back_otherwise();
    return outcome;
}

}  // namespace wendlet::cli
