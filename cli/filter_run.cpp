#include "filter_run.h"

#include "output.h"
#include "second_pass.h"
#include "stream_codec.h"

namespace wendlet::cli {
namespace {

Outcome convert_into(int out_fd, Input& input, const Options& options, Charset* charset, std::size_t block,
                     const Filter::Report& report) {
    Output out(out_fd, encoded_size_bound(block));
    Outcome outcome = Filter(options.mode, charset, options.by_line, block, report).run(input, out);
    out.finish();
    return outcome;
}

}  // namespace

Outcome run_filter(Input& input, const Options& options, Charset* charset, std::size_t block, int out_fd,
                   const Filter::Report& report) {
    if (!charset) return convert_into(out_fd, input, options, nullptr, block, report);
    KeptInput kept(input);
    Outcome outcome = convert_into(Output::kDiscard, input, options, charset, block, report);
    if (outcome == Outcome::withheld) return outcome;
    SecondPass second_pass(input, 0);
    Outcome second = second_pass.ended(convert_into(out_fd, input, options, charset, block, [](std::string_view) {}));
    if (second != outcome) input.read_back_otherwise();
    return outcome;
}

}  // namespace wendlet::cli
