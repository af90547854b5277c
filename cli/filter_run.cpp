#include "filter_run.h"

#include "output.h"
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

}  // namespace

RunOutcome run_filter(Input& input, const Options& options, Charset* charset, std::size_t block, int out_fd,
                      const Filter::Report& report, Withheld withheld) {
    Output out(out_fd, encoded_size_bound(block));
    FlushBeforeWaiting streaming(input, out);
    Filter::Report failures = report;
    if (options.quiet) failures = [](std::string_view) {};
    Filter filter(options.mode, charset, options.by_line, block, failures, withheld == Withheld::copied,
                  options.dialect);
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

}  // namespace wendlet::cli
