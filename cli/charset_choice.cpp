#include "charset_choice.h"

namespace wendlet::cli {

void CharsetChoice::tried(std::size_t k, Outcome outcome, bool private_use) {
    if (outcome == Outcome::converted && private_use) {
        if (!first_with_private_use_) first_with_private_use_ = k;
    } else if (outcome != Outcome::withheld) {
        // A unit that does not decode goes out unchanged whatever the charset.
        return settle(k, outcome);
    }
    if (k + 1 < listed_) return;
    if (first_with_private_use_) settle(*first_with_private_use_, Outcome::converted);
    else settle(k, Outcome::withheld);
}

void CharsetChoice::settle(std::size_t k, Outcome outcome) {
    settled_ = true;
    chosen_ = k;
    outcome_ = outcome;
}

}  // namespace wendlet::cli
