// Which charset of a list a unit goes through, from its tries in the list's
// order: the first that converts it into text without a character of the
// private use areas, or else the first that converts it at all. recode's
// choice goes by the decoding alone: a charset whose text the target lacks a
// character of is chosen as any other, and the unit then fails. The Windows
// code pages map their user-defined codes there, where iconv finds them
// invalid: code page 936 takes most Big5 text so, and would leave nothing
// to a Big5 after it in the list.
#pragma once

#include <cstddef>
#include <optional>

#include "charset.h"
#include "filter.h"

namespace wendlet::cli {

class CharsetChoice {
public:
    // weighs_private_use: the tries convert to UTF-8, as decoding and
    // recode do; encoding's text is the user's own, and goes by the list alone.
    CharsetChoice(std::size_t listed, bool weighs_private_use) : listed_(listed), weighs_(weighs_private_use) {}

    // Tries the k-th charset (try_one gives the try's outcome), its
    // converter watched for private use only where another charset could
    // still be chosen over it or it over one before.
    template <typename Try>
    Outcome attempt(std::size_t k, CharsetConverter& converter, Try try_one) {
        converter.watch_private_use(weighs_ && (k + 1 < listed_ || first_with_private_use_.has_value()));
        lacking_now_ = false;
        Outcome outcome = try_one();
        bool private_use = converter.met_private_use();
        converter.watch_private_use(false);
        tried(k, outcome, private_use);
        return outcome;
    }
    // Told by a try that failed: the unit decoded through the charset, and
    // the target lacks a character of its text.
    void target_lacked() { lacking_now_ = true; }

    // Nothing is left to try.
    bool settled() const { return settled_; }
    // The charset that the unit goes through as the tries stand: once
    // settled, the one chosen.
    std::optional<std::size_t> best() const { return settled_ ? std::optional(chosen_) : first_with_private_use_; }
    // Once settled: what became of the unit, withheld when no charset converts it.
    Outcome outcome() const { return outcome_; }
    // Once settled: the unit failed because the target lacks a character of
    // the chosen charset's text, not because none converts it.
    bool target_lacks() const { return chosen_lacks_; }

private:
    void tried(std::size_t k, Outcome outcome, bool private_use);
    void settle(std::size_t k, Outcome outcome, bool lacks);

    std::size_t listed_;
    bool weighs_;
    std::optional<std::size_t> first_with_private_use_;
    bool first_lacks_ = false;
    bool lacking_now_ = false;
    bool settled_ = false;
    bool chosen_lacks_ = false;
    std::size_t chosen_ = 0;
    Outcome outcome_ = Outcome::withheld;
};

}  // namespace wendlet::cli
