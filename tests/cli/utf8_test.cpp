// The fast sweep over UTF-8 against the rules character by character, for
// every first byte and the second bytes at the edges of its range, at every
// place before the end of the text, where the sweep changes its step; each
// text in a block of its own size, so that a read past it shows.
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "../exact_buffer.h"

using wendlet::cli::Utf8Start;
using wendlet::cli::utf8_start;
using wendlet::cli::well_formed_length;

namespace {

std::size_t well_formed_by_characters(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        Utf8Start start = utf8_start(bytes.substr(at));
        if (start.state != Utf8Start::State::whole) break;
        at += start.length;
    }
    return at;
}

TEST(Utf8, SweepFindsTheEndOfWhatIsWellFormedAsTheRulesDo) {
    const unsigned char seconds[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE4};
    const unsigned char laters[] = {0x41, 0x80, 0xBF, 0xC0};
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned char second : seconds) {
            for (unsigned char third : laters) {
                for (unsigned char fourth : laters) {
                    std::string character{static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                                          static_cast<char>(fourth)};
                    for (std::size_t before = 0; before <= 12; ++before) {
                        for (std::size_t kept = 1; kept <= 4; ++kept) {
                            std::string text = std::string(before, 'a') + "\xE4\xB8\xAD" + character.substr(0, kept) + "z";
                            for (std::size_t end = before; end <= text.size(); ++end) {
                                ExactBuffer buffer(std::string_view(text.data(), end));
                                std::string_view part = buffer.view();
                                ASSERT_EQ(well_formed_length(part), well_formed_by_characters(part))
                                    << "lead " << lead << ", then " << int(second) << " " << int(third) << " "
                                    << int(fourth) << ", " << before << " before, " << kept << " kept, " << end;
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
