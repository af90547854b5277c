/*
 * Carries one unit from input parts to output: raw bytes are copied, while the bytes of
 * consecutive escapes gather in decoded_ as a run, which is converted and escaped again when a raw
 * byte or the unit's end closes it. A part that ends inside a run converts what has come so far,
 * and the run's state stays in the object for the next part. at_, run_at_ and the two counters of
 * converted bytes let a failure be placed in the unit. Nothing resets at_, lacking_ or decodes_,
 * so each unit needs an object of its own.
 */
#include "escape_recoding.h"

#include "char_classes.h"
#include "reports.h"

namespace wendlet::cli {
namespace {

// Every byte as an escape, letters and digits too: an escape stays an escape.
void escape_every_byte(std::string_view bytes, Output& out) {
    char* at = out.room(3 * bytes.size());
    for (unsigned char byte : bytes) {
        *at++ = '%';
        *at++ = detail::kUpperHex[byte >> 4];
        *at++ = detail::kUpperHex[byte & 15];
    }
    out.commit(at);
}

unsigned hex_value(char digit) { return detail::kHexValue[static_cast<unsigned char>(digit)]; }

bool is_hex_digit(char c) { return hex_value(c) != detail::kNotHex; }

}  // namespace

std::optional<Text> EscapeRecoding::recode(std::string_view part, bool last, Output& out) {
    std::size_t i = 0;
    while (i < part.size()) {
        char byte = part[i];
        if (escape_left_ > 0) {
            if (lenient_ && !is_hex_digit(byte)) {
                // The byte is read again, as the first after what is copied.
                if (auto failure = copy_malformed_escape(out)) return failure;
                continue;
            }
            take_escape_byte(byte);
            ++i;
            continue;
        }
        if (byte == '%') {
            // An escape that the part's end cuts goes byte by byte instead: "%4" at the end of one
            // part and "1" at the start of the next still make 0x41.
            if (i + 2 < part.size() && is_hex_digit(part[i + 1]) && is_hex_digit(part[i + 2])) {
                // An escape whole in the part, as almost every one is, taken at once.
                if (!in_run_) start_run(at_ + i);
                auto value = static_cast<unsigned char>(hex_value(part[i + 1]) * 16 + hex_value(part[i + 2]));
                decoded_ += static_cast<char>(value);
                take_character_byte(value);
                i += 3;
                continue;
            }
            begin_escape(at_ + i);
            ++i;
            continue;
        }
        if (in_run_) {
            if (takes_as_trail(static_cast<unsigned char>(byte))) {
                ++i;
                continue;
            }
            if (auto failure = end_run(out)) return failure;
        }
        std::size_t escape = part.find('%', i);
        std::size_t end = escape == std::string_view::npos ? part.size() : escape;
        out.append(part.substr(i, end - i));
        i = end;
    }
    // Moved on only now, since at_ + i above counts from the part's start.
    at_ += part.size();
    // Converting here keeps decoded_ no longer than a part, and false tells the charset that a
    // character may go on in the next part.
    if (!last) return in_run_ ? convert_run(false, out) : std::nullopt;
    if (escape_left_ > 0) {
        if (lenient_) {
            if (auto failure = copy_malformed_escape(out)) return failure;
        } else {
            // An escape cut short by the unit's end ends there, as in decoding.
            end_escape();
        }
    }
    if (in_run_) {
        if (auto failure = end_run(out)) return failure;
    }
    return lacking_;
}

bool EscapeRecoding::recodes(std::string_view unit, Output& out) {
    reporting_ = false;
    // With reporting_ off a failure is an empty Text, which still fills the optional and so counts
    // as a failure.
    bool recoded = !recode(unit, true, out);
    reporting_ = true;
    return recoded;
}

void EscapeRecoding::begin_escape(std::uint64_t at) {
    escape_at_ = at;
    escape_left_ = 2;
    value_ = 0;
    digits_ended_ = false;
}

// "41" gives 4, then 4 * 16 + 1 = 65; after a zero byte the value stays as it was, so "4" and a
// zero byte give 4.
void EscapeRecoding::take_escape_byte(char byte) {
    if (escape_left_ == 2) first_digit_ = byte;
    if (byte == '\0') digits_ended_ = true;
    else if (!digits_ended_) value_ = value_ * 16 + hex_value(byte);
    if (--escape_left_ == 0) end_escape();
}

void EscapeRecoding::end_escape() {
    escape_left_ = 0;
    if (!in_run_) start_run(escape_at_);
    decoded_ += static_cast<char>(value_);
    take_character_byte(static_cast<unsigned char>(value_));
}

std::optional<Text> EscapeRecoding::copy_malformed_escape(Output& out) {
    if (in_run_) {
        if (auto failure = end_run(out)) return failure;
    }
    // One byte still to come means that a digit is held, so "%4" goes out; with two to come it is
    // "%" alone.
    const char held[] = {'%', first_digit_};
    out.append(std::string_view(held, escape_left_ == 1 ? 2 : 1));
    escape_left_ = 0;
    return std::nullopt;
}

void EscapeRecoding::take_character_byte(unsigned char byte) {
    if (!leads_) return;
    // A byte after a lead byte is its trail even when it could lead a code itself.
    if (awaiting_trail_) {
        awaiting_trail_ = false;
    } else if ((*leads_)[byte]) {
        awaiting_trail_ = true;
        lead_ = byte;
    }
}

bool EscapeRecoding::takes_as_trail(unsigned char byte) {
    if (!awaiting_trail_ || !from_.converter.converts_pair(lead_, byte)) return false;
    raw_in_decoded_.push_back(decoded_.size());
    decoded_ += static_cast<char>(byte);
    awaiting_trail_ = false;
    return true;
}

void EscapeRecoding::start_run(std::uint64_t at) {
    in_run_ = true;
    run_at_ = at;
    awaiting_trail_ = false;
    run_converted_ = 0;
    raw_converted_ = 0;
    from_.converter.begin();
    if (target_) target_->converter.begin();
}

std::optional<Text> EscapeRecoding::end_run(Output& out) {
    in_run_ = false;
    return convert_run(true, out);
}

std::optional<Text> EscapeRecoding::convert_run(bool run_ends, Output& out) {
    converted_.clear();
    auto failure = from_.converter.convert(decoded_, run_ends, converted_);
    // Placed before the counters move on and raw_in_decoded_ is emptied, as encoded_offset() reads
    // them.
    std::uint64_t failed_at = failure ? encoded_offset(failure->offset) : 0;
    run_converted_ += decoded_.size();
    raw_converted_ += raw_in_decoded_.size();
    decoded_.clear();
    raw_in_decoded_.clear();
    // What converted before the failure may hold a character that the target
    // lacks, which comes first, however the parts cut the run.
    if (target_ && !lacking_) {
        retargeted_.clear();
        if (auto unfit = target_->converter.convert(converted_, run_ends && !failure, retargeted_))
            lacking_ = reporting_ ? unrecodable_report(*unfit, target_->name, run_at_) : Text();
    }
    if (failure) {
        decodes_ = false;
        // The first failure is the one told.
        if (lacking_) return lacking_;
        return reporting_ ? undecodable_report(*failure, from_.name, failed_at) : Text();
    }
    if (!lacking_) escape_every_byte(target_ ? retargeted_ : converted_, out);
    return std::nullopt;
}

// Every escape of a run but its last, cut short at the unit's end, takes
// three bytes, and every raw trail byte one.
std::uint64_t EscapeRecoding::encoded_offset(std::uint64_t decoded) const {
    // For %B9q%41, where q is a raw trail, decoded byte 2 has one raw byte before it and starts at
    // 3 * 2 - 2 * 1 = 4.
    std::uint64_t raw = raw_converted_;
    for (std::size_t at : raw_in_decoded_)
        if (run_converted_ + at < decoded) ++raw;
    return run_at_ + 3 * decoded - 2 * raw;
}

}  // namespace wendlet::cli
