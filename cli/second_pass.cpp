/*
 * Checks that a second reading of the input ends where the first one's end allows.
 */
#include "second_pass.h"

namespace wendlet::cli {

SecondPass::SecondPass(Input& input, std::uint64_t start, FirstPass first)
    : input_(input), first_end_(input.offset()), first_(first), read_again_(input.rewind_to(start)) {}

Outcome SecondPass::ended(Outcome outcome) const {
    std::uint64_t end = input_.offset();
    // After a first end of 100, a whole first pass demands 100 again; otherwise 100 or more
    // passes.
    bool elsewhere = first_ == FirstPass::whole ? end != first_end_ : end < first_end_;
    if (outcome != Outcome::withheld && elsewhere) input_.read_back_otherwise();
    if (read_again_) input_.check_unchanged();
    return outcome;
}

}  // namespace wendlet::cli
