#include "charset.h"

#include <algorithm>

#include "charset_conversion.h"
#include "stream_codec.h"
#include "private_use.h"
#include "table_conversion.h"
#include "utf8.h"
#include "utf8_check.h"
#include "utf8_copy.h"

namespace wendlet::cli {
namespace {

// The characters of the names the systems list. iconv would drop others
// silently ("gbk!" as "GBK", "big5/ /TRANSLIT" as a request to replace), and
// read what follows a "/" as how to replace or drop what does not convert.
bool is_charset_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    });
}

}  // namespace

std::optional<CharsetConverter> CharsetConverter::open(const std::string& from, const std::string& to) {
    if (!is_charset_name(from) || !is_charset_name(to)) return std::nullopt;
    std::unique_ptr<Conversion> conversion = open_table_conversion(from, to);
    if (!conversion) conversion = open_conversion(from, to);
    if (!conversion) return std::nullopt;
    bool from_utf8 = names_utf8(from);
    bool to_utf8 = names_utf8(to);
    if (from_utf8 && to_utf8) conversion = std::make_unique<Utf8Copy>();
    bool checked = !conversion->holds_utf8_rules();
    return CharsetConverter(std::move(conversion), checked && from_utf8, checked && !from_utf8 && to_utf8);
}

std::size_t escaped_size_bound(std::size_t part_size) {
    // The start of a UTF-8 character: up to three bytes of its four.
    constexpr std::size_t kMostCutBytes = 3;
    return encoded_size_bound(part_size + kMostCutBytes);
}

bool CharsetConverter::is_utf8(const std::string& name) { return is_charset_name(name) && names_utf8(name); }

CharsetConverter::CharsetConverter(std::unique_ptr<Conversion> conversion, bool checks_source, bool checks_target)
    : conversion_(std::move(conversion)), utf8_check_(checks_source ? std::make_unique<Utf8Check>() : nullptr),
      checks_target_(checks_target),
      // A check of the UTF-8 on either side would need to see the text between conversion and encoding.
      escaping_(checks_source || checks_target ? nullptr : conversion_->escaping()),
      unescaping_(checks_source || checks_target ? nullptr : conversion_->unescaping()) {}
CharsetConverter::CharsetConverter(CharsetConverter&&) noexcept = default;
CharsetConverter& CharsetConverter::operator=(CharsetConverter&&) noexcept = default;
CharsetConverter::~CharsetConverter() = default;

void CharsetConverter::begin() {
    conversion_->begin();
    if (utf8_check_) utf8_check_->begin();
}

std::optional<ConversionFailure> CharsetConverter::convert(std::string_view part, bool last, Text& out) {
    std::size_t used = out.size();
    std::optional<ConversionFailure> failure = utf8_check_ ? convert_checked(part, last, out) : converted(part, last, out);
    if (watches_private_use_ && !met_private_use_) met_private_use_ = holds_private_use(std::string_view(out).substr(used));
    return failure;
}

void CharsetConverter::watch_private_use(bool on) {
    watches_private_use_ = on;
    met_private_use_ = false;
}

std::optional<ConversionFailure> CharsetConverter::convert_checked(std::string_view part, bool last, Text& out) {
    std::optional<ConversionFailure> malformed = utf8_check_->check(part, last);
    if (!malformed) return conversion_->convert(part, last, out);
    // The text before the malformed bytes may hold a character that the
    // target lacks, which comes first. It ends with a whole character; the
    // malformed bytes may have begun in the part before.
    std::uint64_t part_at = utf8_check_->checked() - part.size();
    if (malformed->offset > part_at) {
        auto before = static_cast<std::size_t>(malformed->offset - part_at);
        if (auto failure = conversion_->convert(part.substr(0, before), false, out)) return failure;
    }
    return malformed;
}

const LeadBytes* CharsetConverter::lead_bytes() const { return conversion_->lead_bytes(); }

bool CharsetConverter::converts_pair(unsigned char lead, unsigned char trail) {
    return conversion_->converts_pair(lead, trail);
}

bool CharsetConverter::converts_lines_alike() { return conversion_->converts_lines_alike(); }

// What the conversion writes is held to the filter's rules for UTF-8 before
// anything else sees it; it writes whole characters, in the source's order,
// so a refused one comes before any failure the conversion met after it.
std::optional<ConversionFailure> CharsetConverter::converted(std::string_view part, bool last, Text& out) {
    std::size_t used = out.size();
    std::optional<ConversionFailure> failure = conversion_->convert(part, last, out);
    if (!checks_target_) return failure;
    std::size_t written = well_formed_length(std::string_view(out).substr(used));
    if (used + written == out.size()) return failure;
    out.resize(used + written);
    return conversion_->source_of(written);
}

}  // namespace wendlet::cli
