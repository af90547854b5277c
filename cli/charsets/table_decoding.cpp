/*
 * Decodes a text of single and double bytes by looking each code up in two arrays of entries. The
 * constructor fills the one for single bytes, which also settles the lead bytes and whether ASCII
 * is kept; the one for pairs fills as pair meets them. Conversion, measuring and the line break
 * check all read these entries, so they agree on how many bytes a character takes.
 */
#include "table_decoding.h"

#include <stdexcept>

namespace wendlet::cli {

TableDecoding::TableDecoding(std::unique_ptr<CharsetConverter::Conversion> system)
    : TableConversion(std::move(system), true), pairs_(std::size_t{1} << 16, CodeTable::kUnknown) {
    for (int byte = 0; byte < 256; ++byte) {
        char code = static_cast<char>(byte);
        Entry entry = table_.ask(std::string_view(&code, 1), false);
        // A lead byte is asked again as the end of the text: only the length that its failure
        // names is added, and the entry still waits.
        if (entry == CodeTable::kWaits) entry |= CodeTable::length(table_.ask(std::string_view(&code, 1), true)) << 24;
        singles_[byte] = entry;
        leads_[byte] = (entry & CodeTable::kWaits) != 0;
        // A single ASCII byte that differs turns this off for good; the letter A has to give
        // 0x81000041.
        if (byte < 0x80) ascii_kept_ = ascii_kept_ && entry == (CodeTable::kConverts | Entry{1} << 24 | byte);
    }
}

TableDecoding::Entry TableDecoding::pair(unsigned char lead, unsigned char trail) {
    Entry& entry = pairs_[std::size_t{lead} << 8 | trail];
    if (entry != CodeTable::kUnknown) return entry;
    const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
    entry = table_.ask(std::string_view(code, 2), false);
    if (entry & CodeTable::kWaits) throw std::logic_error("a code page with codes of more than two bytes");
    return entry;
}

std::optional<ConversionFailure> TableDecoding::convert(std::string_view part, bool last, Text& out) {
    return convert_by(part, last, out, [this](const unsigned char* in, std::size_t left, char* to) {
        using Kind = Step::Kind;
        // A run of pairs that converts, looked up at once: only a lead byte
        // has pairs that do.
        std::size_t run = 0;
        for (; left - run >= 2; run += 2) {
            Entry known = pairs_[std::size_t{in[run]} << 8 | in[run + 1]];
            // A pair not asked yet has entry 0 and ends the run too; once it is first in line,
            // pair asks the system for it.
            if (!(known & CodeTable::kConverts)) break;
            to = CodeTable::put(to, known);
        }
        if (run > 0) return Step{Kind::converted, run, to};
        Entry entry = singles_[in[0]];
        std::size_t length = 1;
        if (entry & CodeTable::kWaits) {
            // A lead byte that ends the text fails as the system says.
            if (left == 1) return Step{Kind::cut, CodeTable::length(entry), to};
            entry = pair(in[0], in[1]);
            length = 2;
        }
        if (!(entry & CodeTable::kConverts)) return Step{Kind::failed, CodeTable::length(entry), to};
        return Step{Kind::converted, length, CodeTable::put(to, entry)};
    });
}

bool TableDecoding::converts_lines_alike() {
    if (lines_alike_) return *lines_alike_;
    // ASCII kept takes the breaks to themselves; a pair of a lead byte and a
    // break that converted would join a line to the next.
    bool alike = ascii_kept_;
    // Stops at the first lead byte that converts with a break, as a pair not met yet costs a call
    // to the system.
    for (int lead = 0; lead < 256 && alike; ++lead) {
        if (!(singles_[lead] & CodeTable::kWaits)) continue;
        for (unsigned char line_break : {'\r', '\n'})
            alike = alike && !(pair(static_cast<unsigned char>(lead), line_break) & CodeTable::kConverts);
    }
    lines_alike_ = alike;
    return alike;
}

TableDecoding::Measure TableDecoding::measure(std::string_view rest) {
    auto lead = static_cast<unsigned char>(rest[0]);
    Entry entry = singles_[lead];
    // A lead byte at the end has no second byte to look up, so it counts as one byte.
    if (!(entry & CodeTable::kWaits) || rest.size() < 2) return {1, CodeTable::length(entry)};
    return {2, CodeTable::length(pair(lead, static_cast<unsigned char>(rest[1])))};
}

}  // namespace wendlet::cli
