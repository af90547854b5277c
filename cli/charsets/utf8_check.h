// Checks a text in UTF-8 as it streams through in parts, so that every
// system holds it to the same rules whatever its own conversion accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "charset.h"

namespace wendlet::cli {

class Utf8Check {
public:
    // Starts a new text.
    void begin();
    // The first malformed character in the next part, where the text
    // begun by begin() is malformed; a character cut by the end of a part
    // is checked with the next one. last: nothing follows, so a cut
    // character is malformed.
    std::optional<ConversionFailure> check(std::string_view part, bool last);
    // How many bytes of the text the parts so far have held.
    std::uint64_t checked() const { return checked_; }

private:
    // The start of a character cut off by the last part.
    Text cut_;
    std::uint64_t checked_ = 0;
};

}  // namespace wendlet::cli
