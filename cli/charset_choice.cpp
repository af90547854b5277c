/*
 * attempt() hands each try to tried(), which settles the choice or leaves it open for the next k;
 * the last k settles it in any case.
 */
#include "charset_choice.h"

namespace wendlet::cli {

void CharsetChoice::tried(std::size_t k, Outcome outcome, bool private_use) {
    // A try whose text the target lacks a character of counts as decoded, though its outcome is no
    // conversion.
    bool decoded = outcome == Outcome::converted || lacking_now_;
    if (decoded && private_use) {
        if (!first_with_private_use_) {
            first_with_private_use_ = k;
            first_lacks_ = lacking_now_;
        }
    } else if (decoded || outcome != Outcome::withheld) {
        // A unit that does not decode goes out unchanged whatever the charset.
        return settle(k, outcome, lacking_now_);
    }
    if (k + 1 < listed_) return;
    if (first_with_private_use_)
        settle(*first_with_private_use_, first_lacks_ ? Outcome::withheld : Outcome::converted, first_lacks_);
    else settle(k, Outcome::withheld, false);
}

void CharsetChoice::settle(std::size_t k, Outcome outcome, bool lacks) {
    settled_ = true;
    chosen_ = k;
    outcome_ = outcome;
    chosen_lacks_ = lacks;
}

}  // namespace wendlet::cli
