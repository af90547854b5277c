// recode's work on one unit whose escapes are known to decode (or, leniently,
// whose malformed escapes stand for themselves): each run of escapes is
// decoded, converted from its charset (to UTF-8, then on to the target when
// that is another) and escaped again, every byte as %XX; every other byte is
// copied as it is. Fed part by part, so that a run as long as the input
// needs no more memory than a part.
//
// Encoders of Big5 and GBK leave a code's trail byte as it is where it is a
// letter or "_~" (%B9q for Big5's 電): in a charset known by its table, a raw
// byte after a run that ends on a lead byte joins the run as that code's
// trail, where the two make a code that converts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "filter.h"
#include "output.h"
#include "url_codec.h"

namespace wendlet::cli {

class EscapeRecoding {
public:
    // target is null when the escapes go out in UTF-8. lenient: a "%" not
    // before two hexadecimal digits is a byte like any other.
    EscapeRecoding(Charset& from, Charset* target, bool lenient)
        : from_(from), target_(target), leads_(from.converter.lead_bytes()), lenient_(lenient) {}

    // The next part of the unit into out; last: the unit ends with it. The
    // report of the first run that does not convert, after which the unit
    // goes no further. A run whose text the target lacks a character of
    // fails the unit too, but it is read on, to tell whether it decodes, and
    // its report comes with the unit's last part or at a failure to decode.
    std::optional<Text> recode(std::string_view part, bool last, Output& out);
    // A whole unit into out, for a try: whether it recodes, its failure
    // told by no report, which would cost more than a short unit's recoding.
    bool recodes(std::string_view unit, Output& out);
    // After a failure: the unit decodes through from, and failed only
    // because the target lacks a character of its text.
    bool target_lacks() const { return lacking_.has_value() && decodes_; }

private:
    void begin_escape(std::uint64_t at);
    void take_escape_byte(char byte);
    // The escape's byte joins the run, which it may begin.
    void end_escape();
    // Leniently: the escape being read is malformed, and its "%" and digits
    // so far go out as they are, after the run before them.
    std::optional<Text> copy_malformed_escape(Output& out);
    void take_character_byte(unsigned char byte);
    bool takes_as_trail(unsigned char byte);
    void start_run(std::uint64_t at);
    std::optional<Text> end_run(Output& out);
    // The run's bytes decoded so far, through the charsets and out.
    std::optional<Text> convert_run(bool run_ends, Output& out);
    // Where the run's decoded byte at decoded stands in the unit.
    std::uint64_t encoded_offset(std::uint64_t decoded) const;

    Charset& from_;
    Charset* target_;
    // from_'s lead bytes, or null where no raw byte joins a run.
    const LeadBytes* leads_;
    bool lenient_;
    bool reporting_ = true;
    // The report of the first run whose text the target lacks a character of.
    std::optional<Text> lacking_;
    bool decodes_ = true;
    // Where the unit's next byte stands in it.
    std::uint64_t at_ = 0;
    // Where the run of escapes being decoded started.
    std::uint64_t run_at_ = 0;
    bool in_run_ = false;
    // Of the escape being read: where it starts, the bytes after its "%"
    // still to come, its first digit and its value so far; its digits end
    // early at a zero byte.
    std::uint64_t escape_at_ = 0;
    int escape_left_ = 0;
    char first_digit_ = 0;
    unsigned value_ = 0;
    bool digits_ended_ = false;
    // The run's last byte is a lead byte, whose trail is still to come.
    bool awaiting_trail_ = false;
    unsigned char lead_ = 0;
    // How many of the run's decoded bytes went to the charset before
    // decoded_, and how many of those were raw trail bytes.
    std::uint64_t run_converted_ = 0;
    std::uint64_t raw_converted_ = 0;
    // Where in decoded_ the raw trail bytes stand, which take one byte of
    // the unit where an escape takes three.
    std::vector<std::size_t> raw_in_decoded_;
    Text decoded_;
    Text converted_;
    Text retargeted_;
};

}  // namespace wendlet::cli
