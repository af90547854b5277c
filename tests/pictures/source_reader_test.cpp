/*
 * Checks how picture sources are read, mostly from text built in memory. valid_rows makes a source
 * that should be accepted, a test changes it, text_of joins the rows into lines, and read passes
 * them to read_picture under the name bad.txt, which the error messages must repeat. Faults are
 * compared by their full message, and good sources by the colour indices they yield. Only the
 * missing-file test goes through load_picture and the file system.
 */
#include "source_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using wendlet::pictures::kGlyphShape;
using wendlet::pictures::kIconShape;
using wendlet::pictures::Picture;
using wendlet::pictures::PictureShape;
using wendlet::pictures::read_picture;
using wendlet::pictures::SourceError;

using Rows = std::vector<std::string>;

// A well-formed source of the shape: teal inside a bright red frame.
Rows valid_rows(const PictureShape& shape) {
    // The frame meets the border rule of icons and does no harm in a glyph, so one builder serves
    // both shapes.
    Rows rows(static_cast<std::size_t>(shape.height), std::string(static_cast<std::size_t>(shape.width), 'c'));
    for (auto& row : rows) row.front() = row.back() = 'R';
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(shape.width), 'R');
    return rows;
}

// The last row ends with a newline too, and no rows at all give an empty text.
std::string text_of(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\n";
    return text;
}

Picture read(const std::string& text, const PictureShape& shape) {
    std::istringstream source(text);
    return read_picture(source, "bad.txt", shape);
}

// One fault in an otherwise valid source; line numbers count from 1.
struct BadSource {
    const char* fault;
    PictureShape shape;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(Rows&);
    std::string header;
    std::string message;
};

TEST(PictureSource, RejectsFaultsNamingFileAndLine) {
    const BadSource cases[] = {
        {"short row", kIconShape, [](Rows& r) { r[4].pop_back(); }, "", "bad.txt:5: row has 31 pixels, expected 32"},
        {"long row", kGlyphShape, [](Rows& r) { r[0] += 'c'; }, "", "bad.txt:1: row has 33 pixels, expected 32"},
        {"trailing space", kGlyphShape, [](Rows& r) { r[9] += ' '; }, "", "bad.txt:10: row has 33 pixels, expected 32"},
        {"missing row", kIconShape, [](Rows& r) { r.pop_back(); }, "", "bad.txt:31: 31 rows, expected 32"},
        {"extra row", kGlyphShape, [](Rows& r) { r.push_back(r[0]); }, "", "bad.txt:17: more than 16 rows"},
        {"empty file", kIconShape, [](Rows& r) { r.clear(); }, "", "bad.txt:1: 0 rows, expected 32"},
        {"unknown letter", kGlyphShape, [](Rows& r) { r[2][7] = 'z'; }, "", "bad.txt:3: unknown letter 'z' in column 8"},
        {"letters are case-sensitive", kGlyphShape, [](Rows& r) { r[2][7] = 'K'; }, "",
         "bad.txt:3: unknown letter 'K' in column 8"},
        {"control character", kIconShape, [](Rows& r) { r[6][3] = '\t'; }, "",
         "bad.txt:7: unknown letter 0x09 in column 4"},
        {"top border", kIconShape, [](Rows& r) { r[0][5] = 'C'; }, "# the ship\n",
         "bad.txt:2: border pixel in column 6 is 'C', not bright red 'R'"},
        {"left border", kIconShape, [](Rows& r) { r[10][0] = 'k'; }, "",
         "bad.txt:11: border pixel in column 1 is 'k', not bright red 'R'"},
        {"right border in maroon", kIconShape, [](Rows& r) { r[20][31] = 'r'; }, "",
         "bad.txt:21: border pixel in column 32 is 'r', not bright red 'R'"},
        {"bottom border after a blank line", kIconShape, [](Rows& r) { r[31][16] = 'M'; }, "\n",
         "bad.txt:33: border pixel in column 17 is 'M', not bright red 'R'"},
    };
    for (const auto& c : cases) {
        Rows rows = valid_rows(c.shape);
        c.spoil(rows);
        try {
            read(c.header + text_of(rows), c.shape);
            // Without this, a source that is wrongly accepted would pass unnoticed.
            ADD_FAILURE() << c.fault << ": accepted";
        } catch (const SourceError& error) {
            // The expected message is a std::string, so this compares the text and not two
            // pointers.
            EXPECT_EQ(error.what(), c.message) << c.fault;
        }
    }
}

TEST(PictureSource, ReadsEveryLetterSkippingCommentsBlankLinesAndCarriageReturns) {
    // Each letter stands at the position of its colour index: k is 0, m is 5, c is 6 and W is 15.
    const std::string legend = "krgybmcSsRGYBMCW";
    Rows rows = valid_rows(kGlyphShape);
    // The legend fills the 32 columns twice, so column x must read as x % 16. This replaces the
    // red bottom row, which a glyph may do without.
    rows[15] = legend + legend;
    std::string text = "# a glyph\r\n\r\n";
    for (const auto& row : rows) text += row + "\r\n";

    const Picture picture = read(text, kGlyphShape);
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 16);
    // Stops here on a wrong size, before at() indexes into the pixels.
    ASSERT_EQ(picture.pixels.size(), 32u * 16);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(picture.at(x, 15), x % 16) << "letter " << legend[x % 16];
    EXPECT_EQ(picture.at(1, 1), 6) << "teal inside";
}

TEST(PictureSource, GlyphNeedsNoRedBorder) {
    Rows rows(16, std::string(32, 'm'));
    EXPECT_EQ(read(text_of(rows), kGlyphShape).at(0, 15), 5);
}

TEST(PictureSource, MissingFileIsNamed) {
    // The inner handler checks the message and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                wendlet::pictures::load_picture("no/such/picture.txt", kIconShape);
            } catch (const SourceError& error) {
                EXPECT_STREQ(error.what(), "no/such/picture.txt: cannot open");
                throw;
            }
        },
        SourceError);
}

}  // namespace
