// What the system's own conversion makes of one code of a charset: asked
// once, the first time the code is met, and kept as a small entry, so that
// a text then converts by looking its codes up and its bytes stay exactly
// the system's, failures included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <bit>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "charset_conversion.h"

namespace wendlet::cli {

class CodeTable {
public:
    // The converted bytes (up to three) and how many there are, or how many
    // bytes of the text a failure there names; 0 for a code not asked yet.
    using Entry = std::uint32_t;
    static constexpr Entry kUnknown = 0;
    static constexpr Entry kConverts = Entry{1} << 31;
    static constexpr Entry kFails = Entry{1} << 30;
    // The code is the start of a longer one; the length is what a text that
    // ends there names.
    static constexpr Entry kWaits = Entry{1} << 29;

    static std::size_t length(Entry entry) { return (entry >> 24) & 7; }

    // Writes the converted bytes of a kConverts entry at to, and one byte
    // beyond them that the next write or the end of the text overwrites;
    // returns where the next bytes go.
    static char* put(char* to, Entry entry) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, &entry, sizeof entry);
        } else {
            for (int k = 0; k < 3; ++k) to[k] = static_cast<char>(entry >> (8 * k));
        }
        return to + length(entry);
    }

    // to_utf8: what the system writes is UTF-8, which the filter's rules hold.
    CodeTable(std::unique_ptr<CharsetConverter::Conversion> system, bool to_utf8)
        : system_(std::move(system)), to_utf8_(to_utf8) {}

    // What the system makes of code alone; last: nothing follows it. A code
    // whose UTF-8 the filter's rules refuse fails. Throws where the answer
    // is more than an entry holds, which no code page of single and double
    // bytes gives, rather than convert it otherwise.
    Entry ask(std::string_view code, bool last);

private:
    std::unique_ptr<CharsetConverter::Conversion> system_;
    bool to_utf8_;
};

// Where a conversion by table stands between the parts of a text: a
// character cut off by a part's end waits for the next part, and failures
// are placed in the whole text.
class PartsOfText {
public:
    // Where conversion stopped in a part and how many bytes it names.
    struct Stop {
        std::size_t at;
        std::size_t length;
    };

    void begin() {
        cut_.clear();
        converted_ = 0;
    }
    // The part with the start of a character that the last one cut off before it.
    std::string_view joined(std::string_view part) {
        last_at_ = converted_;
        if (cut_.empty()) return last_ = part;
        joined_.assign(cut_);
        joined_ += part;
        cut_.clear();
        return last_ = joined_;
    }
    // After joined: converted up to converted_up_to of its bytes, or failed;
    // the rest waits for the next part.
    std::optional<ConversionFailure> ended(std::string_view joined, std::size_t converted_up_to,
                                           std::optional<Stop> failed) {
        if (failed) return ConversionFailure{converted_ + failed->at, Text(joined.substr(failed->at, failed->length))};
        converted_ += converted_up_to;
        cut_.assign(joined.substr(converted_up_to));
        return std::nullopt;
    }
    // The start of a character that the last part cut off, which the next completes.
    std::string_view cut() const { return cut_; }
    // What the last joined gave, and where it stands in the text; valid
    // until the next part.
    std::string_view last() const { return last_; }
    std::uint64_t last_at() const { return last_at_; }

private:
    Text cut_;
    // A cut character and the part after it.
    Text joined_;
    std::string_view last_;
    std::uint64_t last_at_ = 0;
    // How many bytes of the text came before the part being converted.
    std::uint64_t converted_ = 0;
};

// Copies the ASCII bytes at the start of bytes, of size bytes, to to and
// returns how many; to has room for size bytes, and those after the copy
// may be overwritten: a run is copied 16 bytes at a time as it is found.
std::size_t copy_ascii(const unsigned char* bytes, std::size_t size, char* to);

// What both directions share: the table, the parts, and the loop over a part.
class TableConversion : public CharsetConverter::Conversion {
public:
    void begin() override { parts_.begin(); }

protected:
    using Entry = CodeTable::Entry;

    TableConversion(std::unique_ptr<CharsetConverter::Conversion> system, bool to_utf8)
        : table_(std::move(system), to_utf8) {}

    // What became of the character at a place in a part.
    struct Step {
        enum class Kind { converted, cut, failed } kind;
        // The bytes it took, or that a failure names.
        std::size_t length;
        // Where the next character's bytes go.
        char* to;
    };

    // The part into out: runs of ASCII copied where ascii_kept_, any other
    // character by character(in, size, to), which writes it at to, and
    // through one byte beyond, when it converts; in has size bytes left.
    // Inline, as it runs for every character.
    template <typename Character>
    std::optional<ConversionFailure> convert_by(std::string_view part, bool last, Text& out, Character character) {
        part = parts_.joined(part);
        const auto* in = reinterpret_cast<const unsigned char*>(part.data());
        const std::size_t size = part.size();
        std::size_t at = 0;
        std::optional<PartsOfText::Stop> failed;
        std::size_t used = out.size();
        // Three bytes at most for each byte, and one that a put writes beyond them.
        out.resize_and_overwrite(used + 3 * size + 1, [&](char* buffer, std::size_t) {
            char* to = buffer + used;
            while (at < size) {
                if (in[at] < 0x80 && ascii_kept_) {
                    std::size_t run = copy_ascii(in + at, size - at, to);
                    to += run;
                    at += run;
                    continue;
                }
                Step step = character(in + at, size - at, to);
                if (step.kind == Step::Kind::converted) {
                    at += step.length;
                    to = step.to;
                    continue;
                }
                if (step.kind == Step::Kind::failed || last) failed = PartsOfText::Stop{at, step.length};
                break;
            }
            return static_cast<std::size_t>(to - buffer);
        });
        return parts_.ended(part, at, failed);
    }

    // The character at the start of rest, which converts: how many bytes it
    // takes and how many its converted form has.
    struct Measure {
        std::size_t length;
        std::size_t converted_length;
    };
    virtual Measure measure(std::string_view rest) = 0;

    PartsOfText& parts() { return parts_; }

    CodeTable table_;
    // ASCII converts to itself, so runs of it are copied.
    bool ascii_kept_ = true;

public:
    // UTF-8 from the source goes through the filter's rules character by
    // character, and what the table writes was held to them when it was asked.
    bool holds_utf8_rules() const override { return true; }

    // Walks the last part again, character by character, as only a failure
    // of the check that follows the conversion asks.
    ConversionFailure source_of(std::size_t written) override {
        std::string_view source = parts_.last();
        std::size_t converted = 0;
        for (std::size_t at = 0; at < source.size() && converted <= written;) {
            Measure character = measure(source.substr(at));
            if (converted == written) return {parts_.last_at() + at, Text(source.substr(at, character.length))};
            converted += character.converted_length;
            at += character.length;
        }
        throw std::logic_error("no character of the text begins where its converted form was refused");
    }

private:
    PartsOfText parts_;
};

}  // namespace wendlet::cli
