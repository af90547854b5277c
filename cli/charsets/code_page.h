// A Windows code page as the filter converts with it: its number, and where
// its characters end, which the conversion needs to stream and to point at
// an offending character.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace wendlet::cli {

class CodePage {
public:
    // big5 or cp950, gbk or cp936, utf-8, utf8 or cp65001, or cpNNN, in any case.
    // Nothing for another name, for a code page that is not installed, and
    // for one that the filter cannot convert exactly: one whose characters
    // the first byte does not tell apart, or that rejects the flags which
    // find invalid and unrepresentable text.
    static std::optional<CodePage> named(std::string_view name);

    unsigned int id() const { return id_; }
    bool is_utf8() const { return kind_ == Kind::utf8; }
    // How many bytes the character that starts with lead takes, at least 1.
    std::size_t character_length(unsigned char lead) const;
    // How much of bytes, which start with a character, is whole characters;
    // what follows is the start of one.
    std::size_t whole_characters(std::string_view bytes) const;
    // The shortest start of bytes that no further bytes could make a
    // character of: the offending bytes where a conversion stopped.
    std::string_view offending(std::string_view bytes) const;
    // The most bytes that one UTF-16 unit takes.
    std::size_t bytes_per_unit() const { return kind_ == Kind::utf8 ? 3 : kind_ == Kind::double_byte ? 2 : 1; }

private:
    enum class Kind { single_byte, double_byte, utf8 };

    CodePage(unsigned int id, Kind kind) : id_(id), kind_(kind) {}

    unsigned int id_;
    Kind kind_;
    // The first bytes of the double-byte characters.
    std::array<bool, 256> lead_{};
};

}  // namespace wendlet::cli
