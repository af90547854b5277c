// A second pass over a piece of the input that a first pass has just read:
// it must end where the first ended and find the input as it was, or its
// result would mix two inputs. A piece that the block still holds is not
// read again, so the source is checked only when it was.
#pragma once

#include <cstdint>

#include "filter.h"
#include "input.h"
#include "url_codec.h"

namespace wendlet::cli {

// How far the first pass read: to the piece's end, or only to a failure
// that it stopped at, beyond which the second pass reads for the first time.
enum class FirstPass { whole, stopped_early };

class SecondPass {
public:
    // Rewinds input to start, where the first pass began. Inline, as are
    // the checks, since every line of --lines makes a second pass.
    SecondPass(Input& input, std::uint64_t start, FirstPass first = FirstPass::whole)
        : input_(input), first_end_(input.offset()), first_(first), read_again_(input.rewind_to(start)) {}

    // The pass, checked once it ends. A decode failure in bytes that the
    // first pass decoded means that they came back otherwise.
    template <typename Pass>
    Outcome run(Pass pass) const {
        try {
            return ended(pass());
        } catch (const DecodeFailure&) {
            input_.read_back_otherwise();
        }
    }

    // What the pass found. Unless it stopped early to withhold the result,
    // it ended where a whole first pass ended, or beyond where one that
    // stopped early stopped. Throws InputChanged.
    Outcome ended(Outcome outcome) const {
        std::uint64_t end = input_.offset();
        bool elsewhere = first_ == FirstPass::whole ? end != first_end_ : end < first_end_;
        if (outcome != Outcome::withheld && elsewhere) input_.read_back_otherwise();
        if (read_again_) input_.check_unchanged();
        return outcome;
    }

private:
    Input& input_;
    std::uint64_t first_end_;
    FirstPass first_;
    bool read_again_;
};

}  // namespace wendlet::cli
