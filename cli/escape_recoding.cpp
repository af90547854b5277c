#include "escape_recoding.h"

#include "reports.h"

namespace wendlet::cli {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

unsigned hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<unsigned>(digit - '0');
    return static_cast<unsigned>((digit | 0x20) - 'a' + 10);
}

// Every byte as an escape, letters and digits too: an escape stays an escape.
void escape_every_byte(std::string_view bytes, Output& out) {
    char* at = out.room(3 * bytes.size());
    for (unsigned char byte : bytes) {
        *at++ = '%';
        *at++ = kHexDigits[byte >> 4];
        *at++ = kHexDigits[byte & 15];
    }
    out.commit(at);
}

}  // namespace

std::optional<Text> EscapeRecoding::recode(std::string_view part, bool last, Output& out) {
    std::size_t i = 0;
    while (i < part.size()) {
        if (escape_left_ > 0) {
            take_escape_byte(part[i++]);
            continue;
        }
        if (part[i] == '%') {
            if (!in_run_) start_run(at_ + i);
            escape_left_ = 2;
            value_ = 0;
            digits_ended_ = false;
            ++i;
            continue;
        }
        if (in_run_) {
            in_run_ = false;
            if (auto failure = convert_run(true, out)) return failure;
        }
        std::size_t escape = part.find('%', i);
        std::size_t end = escape == std::string_view::npos ? part.size() : escape;
        out.append(part.substr(i, end - i));
        i = end;
    }
    at_ += part.size();
    if (!last) return in_run_ ? convert_run(false, out) : std::nullopt;
    // An escape cut short by the unit's end ends there, as in decoding.
    if (escape_left_ > 0) {
        decoded_ += static_cast<char>(value_);
        escape_left_ = 0;
    }
    if (!in_run_) return std::nullopt;
    in_run_ = false;
    return convert_run(true, out);
}

void EscapeRecoding::take_escape_byte(char byte) {
    if (byte == '\0') digits_ended_ = true;
    else if (!digits_ended_) value_ = value_ * 16 + hex_value(byte);
    if (--escape_left_ == 0) decoded_ += static_cast<char>(value_);
}

void EscapeRecoding::start_run(std::uint64_t at) {
    in_run_ = true;
    run_at_ = at;
    from_.converter.begin();
    if (target_) target_->converter.begin();
}

std::optional<Text> EscapeRecoding::convert_run(bool run_ends, Output& out) {
    converted_.clear();
    auto failure = from_.converter.convert(decoded_, run_ends, converted_);
    decoded_.clear();
    // What converted before the failure may hold a character that the target
    // lacks, which comes first, however the parts cut the run.
    if (target_) {
        retargeted_.clear();
        if (auto unfit = target_->converter.convert(converted_, run_ends && !failure, retargeted_))
            return unrecodable_report(*unfit, target_->name, run_at_);
    }
    // Every escape of a run but its last, cut short at the unit's end, takes three bytes.
    if (failure) return undecodable_report(*failure, from_.name, run_at_ + 3 * failure->offset);
    escape_every_byte(target_ ? retargeted_ : converted_, out);
    return std::nullopt;
}

}  // namespace wendlet::cli
