// The five pictures as the build generates them from editions/pictures/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "dib_reader.h"
#include "source_reader.h"

namespace {

namespace pictures = wendlet::pictures;

const std::filesystem::path kGenerated = GENERATED_PICTURES_DIR;
const std::filesystem::path kSources = PICTURE_SOURCES_DIR;

// The standard 16 colours in the classic order, as 0xRRGGBB.
const std::vector<std::uint32_t> kStandardPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// Indices into kStandardPalette: 9, for example, is 0xFF0000.
constexpr int kOlive = 3, kPurple = 5, kGrey = 8, kRed = 9, kWhite = 15;

// Pixels as the generator read them from the picture's source.
std::vector<int> source_pixels(const std::string& name, const pictures::PictureShape& shape) {
    // The suffix is added to the whole file name, so run.bmp comes from run.bmp.txt.
    const auto picture = pictures::load_picture((kSources / (name + ".txt")).string(), shape);
    return {picture.pixels.begin(), picture.pixels.end()};
}

// height_field is the value as stored, so an icon passes twice its visible height. The checks are
// all EXPECT, so one run reports every field that differs.
void expect_uncompressed_four_bit(const dib::Image& image, int width, int height_field) {
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height_field, height_field);
    EXPECT_EQ(image.planes, 1);
    EXPECT_EQ(image.bits_per_pixel, 4);
    EXPECT_EQ(image.compression, 0u);
    EXPECT_EQ(image.palette, kStandardPalette);
}

// "run" for run.bmp: the name of a test case.
std::string stem(const std::string& file_name) { return file_name.substr(0, file_name.find('.')); }

// Members are initialised in the order declared, so bytes must stay before icon, which is parsed
// from it. A file that cannot be opened or parsed throws here, before the test body starts.
class GeneratedIcon : public ::testing::TestWithParam<const char*> {
protected:
    dib::Bytes bytes = dib::read_file(kGenerated / GetParam());
    dib::IconFile icon = dib::parse_icon(bytes);
};

TEST_P(GeneratedIcon, HoldsOneOpaque32x32FourBitImageWithTheStandardPalette) {
    // A 6-byte header and one 16-byte entry make 22; then come the image header, 16 palette
    // entries of 4 bytes, 32 rows of 16 bytes and 32 mask rows of 4 bytes, 766 in all.
    EXPECT_EQ(bytes.size(), 22u + 40 + 64 + 32 * 16 + 32 * 4);
    EXPECT_EQ(icon.reserved, 0);
    EXPECT_EQ(icon.type, 1);
    EXPECT_EQ(icon.count, 1);
    EXPECT_EQ(icon.entry_width, 32);
    EXPECT_EQ(icon.entry_height, 32);
    EXPECT_EQ(icon.entry_colours, 16);
    EXPECT_EQ(icon.entry_planes, 1);
    EXPECT_EQ(icon.entry_bits, 4);
    EXPECT_EQ(icon.entry_offset, 22u);
    EXPECT_EQ(icon.entry_bytes, bytes.size() - 22);

    // biHeight counts the AND mask's rows as well.
    expect_uncompressed_four_bit(icon.image, 32, 64);
    // Stops on a wrong size, because all_of would be true for an empty mask.
    ASSERT_EQ(icon.image.and_mask.size(), 32u * 4);
    // A mask bit of 0 lets the colour pixel show, so an all-zero mask makes the icon opaque.
    EXPECT_TRUE(std::ranges::all_of(icon.image.and_mask, [](std::uint8_t bits) { return bits == 0; }));
}

TEST_P(GeneratedIcon, HasAOnePixelBrightRedBorder) {
    const auto& image = icon.image;
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(image.at(i, 0), kRed) << "top, x " << i;
        EXPECT_EQ(image.at(i, 31), kRed) << "bottom, x " << i;
        EXPECT_EQ(image.at(0, i), kRed) << "left, y " << i;
        EXPECT_EQ(image.at(31, i), kRed) << "right, y " << i;
    }
    // Runs from 1 to 30 to stay on the ring just inside the border; 0 and 31 would meet the border
    // itself, which is red.
    for (int i = 1; i < 31; ++i) {
        EXPECT_NE(image.at(i, 1), kRed) << "second row, x " << i;
        EXPECT_NE(image.at(i, 30), kRed) << "second row from the bottom, x " << i;
        EXPECT_NE(image.at(1, i), kRed) << "second column, y " << i;
        EXPECT_NE(image.at(30, i), kRed) << "second column from the right, y " << i;
    }
}

// The reader has already put the rows top first, so an icon written with its rows in the wrong
// order comes out upside down and differs from its source.
TEST_P(GeneratedIcon, ShowsItsSourceTopRowFirst) {
    EXPECT_EQ(icon.image.pixels, source_pixels(GetParam(), pictures::kIconShape));
}

// GoogleTest allows only letters, digits and underscores in a case name, so stem drops the dot and
// what follows it.
INSTANTIATE_TEST_SUITE_P(Pictures, GeneratedIcon, ::testing::Values("wendlet.ico", "about.ico"),
                         [](const auto& info) { return stem(info.param); });

struct Glyph {
    const char* name;
    int background;
};

// GoogleTest finds this by argument-dependent lookup and names the glyph in its messages;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const Glyph& glyph, std::ostream* out) { *out << glyph.name; }

// As with the icons, bytes must be declared before bitmap, which is parsed from it.
class GeneratedGlyph : public ::testing::TestWithParam<Glyph> {
protected:
    dib::Bytes bytes = dib::read_file(kGenerated / GetParam().name);
    dib::BitmapFile bitmap = dib::parse_bitmap(bytes);
    int background = GetParam().background;
};

TEST_P(GeneratedGlyph, IsA32x16FourBitBitmapWithTheStandardPalette) {
    // The file header, image header, palette and 16 rows of 16 bytes add up to 374; the pixels
    // start at 118.
    EXPECT_EQ(bytes.size(), 14u + 40 + 64 + 16 * 16);
    // magic has no terminator, so its length is given.
    EXPECT_EQ(std::string(bitmap.magic, 2), "BM");
    EXPECT_EQ(bitmap.file_size, bytes.size());
    EXPECT_EQ(bitmap.pixels_offset, 14u + 40 + 64);
    expect_uncompressed_four_bit(bitmap.image, 32, 16);
}

TEST_P(GeneratedGlyph, BothImagesHaveTheirTransparentColourBottomLeft) {
    // Row 15 is the bottom one, and x 16 is the first column of the right half, which holds the
    // disabled image.
    EXPECT_EQ(bitmap.image.at(0, 15), background) << "normal image";
    EXPECT_EQ(bitmap.image.at(16, 15), background) << "disabled image";
}

// The disabled image draws the normal one's figure in grey, with white
// highlights: grey only where the figure is, and the figure's whole outline there.
TEST_P(GeneratedGlyph, DisabledImageIsTheFigureInGreyAndWhite) {
    const auto& image = bitmap.image;
    // Points outside the left 16 by 16 half count as background. This makes a figure pixel on the
    // edge part of the outline, and keeps x 16 from reading the disabled image as figure.
    const auto in_figure = [&](int x, int y) {
        return x >= 0 && x < 16 && y >= 0 && y < 16 && image.at(x, y) != background;
    };
    int grey = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int disabled = image.at(x + 16, y);
            ASSERT_TRUE(disabled == background || disabled == kGrey || disabled == kWhite)
                << "colour " << disabled << " at " << x << "," << y;
            // Only grey is tied to the figure; a white highlight may also fall beside it.
            if (disabled == kGrey) {
                ++grey;
                EXPECT_TRUE(in_figure(x, y)) << "grey off the figure at " << x << "," << y;
            }
            // A figure pixel is on the outline when at least one of its four direct neighbours is
            // not in the figure; diagonal neighbours do not count. The disabled image may show it
            // in grey or in white.
            const bool on_outline = in_figure(x, y) && !(in_figure(x - 1, y) && in_figure(x + 1, y) &&
                                                         in_figure(x, y - 1) && in_figure(x, y + 1));
            if (on_outline) {
                EXPECT_NE(disabled, background) << "outline missing at " << x << "," << y;
            }
        }
    // A disabled image drawn in white alone would pass the loop above.
    EXPECT_GT(grey, 0);
}

TEST_P(GeneratedGlyph, ShowsItsSourceTopRowFirst) {
    EXPECT_EQ(bitmap.image.pixels, source_pixels(GetParam().name, pictures::kGlyphShape));
}

// Each glyph carries the background colour its own picture uses, since the tests have no other way
// to tell figure from background.
INSTANTIATE_TEST_SUITE_P(Pictures, GeneratedGlyph,
                         ::testing::Values(Glyph{"run.bmp", kPurple}, Glyph{"about.bmp", kOlive},
                                           Glyph{"exit.bmp", kPurple}),
                         [](const auto& info) { return stem(info.param.name); });

}  // namespace
