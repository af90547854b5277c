// recode's work on one unit whose escapes are known to decode: each run of
// escapes is decoded, converted from its charset (to UTF-8, then on to the
// target when that is another) and escaped again, every byte as %XX; every
// other byte is copied as it is. Fed part by part, so that a run as long as
// the input needs no more memory than a part.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "filter.h"
#include "output.h"
#include "url_codec.h"

namespace wendlet::cli {

class EscapeRecoding {
public:
    // target is null when the escapes go out in UTF-8.
    EscapeRecoding(Charset& from, Charset* target) : from_(from), target_(target) {}

    // The next part of the unit into out; last: the unit ends with it. The
    // report of the first run that does not convert, after which the unit
    // goes no further.
    std::optional<Text> recode(std::string_view part, bool last, Output& out);

private:
    void take_escape_byte(char byte);
    void start_run(std::uint64_t at);
    // The run's bytes decoded so far, through the charsets and out.
    std::optional<Text> convert_run(bool run_ends, Output& out);

    Charset& from_;
    Charset* target_;
    // Where the unit's next byte stands in it.
    std::uint64_t at_ = 0;
    // Where the run of escapes being decoded started.
    std::uint64_t run_at_ = 0;
    bool in_run_ = false;
    // Of the escape being read: the bytes after its "%" still to come, and
    // its value so far; its digits end early at a zero byte.
    int escape_left_ = 0;
    unsigned value_ = 0;
    bool digits_ended_ = false;
    Text decoded_;
    Text converted_;
    Text retargeted_;
};

}  // namespace wendlet::cli
