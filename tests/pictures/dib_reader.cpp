/*
 * Turns the bytes of an icon or a 4-bit bitmap into plain structs that tests can inspect.
 * parse_icon and parse_bitmap read their file headers in order through a Cursor, then pass the
 * position of the image header to parse_image, which reads palette and pixels from there. A read
 * past the end throws, so a truncated file gives no partial result. Apart from the header size and
 * the bit depth, header values are stored rather than judged, which leaves comparing them to the
 * caller.
 */
#include "dib_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dib {
namespace {

class Cursor {
public:
    // Keeps a reference, so the bytes must outlive the cursor. A start beyond the end is accepted
    // here and throws at the first read.
    Cursor(const Bytes& bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::uint8_t u8() {
        if (at_ >= bytes_.size()) throw std::runtime_error("file ends at byte " + std::to_string(at_));
        return bytes_[at_++];
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
    std::uint32_t u32() { return u16() | static_cast<std::uint32_t>(u16()) << 16; }
    std::size_t at() const { return at_; }

private:
    const Bytes& bytes_;
    std::size_t at_;
};

// Rows are padded to whole 32-bit units: 32 pixels take 16 bytes at 4 bits and 4 bytes at 1 bit,
// while 33 pixels at 4 bits take 20.
std::size_t stride(int width, int bits) { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

// A BITMAPINFOHEADER, its palette and its 4-bit rows; an icon's AND mask follows them.
Image parse_image(const Bytes& bytes, std::size_t at, bool icon) {
    Cursor in(bytes, at);
    if (in.u32() != 40) throw std::runtime_error("not a BITMAPINFOHEADER");
    Image image;
    image.width = static_cast<int>(in.u32());
    image.height_field = static_cast<int>(in.u32());
    image.planes = in.u16();
    image.bits_per_pixel = in.u16();
    image.compression = in.u32();
    for (int skipped = 0; skipped < 3; ++skipped) in.u32();  // image size, resolution
    const std::uint32_t colours_used = in.u32();
    in.u32();  // important colours
    if (image.bits_per_pixel != 4) throw std::runtime_error("only 4-bit images are read");

    // A stored count of 0 stands for the full palette, 16 entries at 4 bits.
    const std::uint32_t palette_size = colours_used != 0 ? colours_used : 16;
    for (std::uint32_t i = 0; i < palette_size; ++i) {
        // Separate declarators are evaluated from left to right, which keeps the reads in the
        // stored order of blue, green, red; a fourth, unused byte follows.
        const std::uint32_t blue = in.u8(), green = in.u8(), red = in.u8();
        in.u8();
        image.palette.push_back(red << 16 | green << 8 | blue);
    }

    // An icon's stored height counts the colour rows and the mask rows together, so 64 means 32
    // rows of pixels.
    image.height = icon ? image.height_field / 2 : image.height_field;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    const std::size_t row_bytes = stride(image.width, 4);
    // The bottom row is stored first, so filling from the last row upwards leaves the pixels top
    // row first.
    for (int row = image.height - 1; row >= 0; --row) {
        // A second cursor reads the pixels while the outer one advances by the full padded row, so
        // the padding needs no case of its own.
        Cursor line(bytes, in.at());
        for (int x = 0; x < image.width; x += 2) {
            const std::uint8_t pair = line.u8();
            image.pixels[static_cast<std::size_t>(row * image.width + x)] = pair >> 4;
            // The high half of a byte is the left pixel: 0x5F gives 5, then 15. With an odd width
            // the last low half is filler and is dropped.
            if (x + 1 < image.width) image.pixels[static_cast<std::size_t>(row * image.width + x + 1)] = pair & 0x0F;
        }
        for (std::size_t skipped = 0; skipped < row_bytes; ++skipped) in.u8();
    }
    if (icon)
        for (std::size_t i = 0; i < stride(image.width, 1) * static_cast<std::size_t>(image.height); ++i)
            image.and_mask.push_back(in.u8());
    return image;
}

}  // namespace

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    // Stream buffer iterators skip no whitespace, and together with binary mode they keep each
    // byte as it is. An empty file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

IconFile parse_icon(const Bytes& bytes) {
    Cursor in(bytes, 0);
    IconFile file;
    file.reserved = in.u16();
    file.type = in.u16();
    file.count = in.u16();
    // Reads the first directory entry only, whatever the count says.
    file.entry_width = in.u8();
    file.entry_height = in.u8();
    file.entry_colours = in.u8();
    in.u8();  // reserved
    file.entry_planes = in.u16();
    file.entry_bits = in.u16();
    file.entry_bytes = in.u32();
    file.entry_offset = in.u32();
    file.image = parse_image(bytes, file.entry_offset, true);
    return file;
}

BitmapFile parse_bitmap(const Bytes& bytes) {
    Cursor in(bytes, 0);
    BitmapFile file;
    file.magic[0] = static_cast<char>(in.u8());
    file.magic[1] = static_cast<char>(in.u8());
    file.file_size = in.u32();
    in.u32();  // reserved
    file.pixels_offset = in.u32();
    // The image header is taken from byte 14, right after the file header. pixels_offset is only
    // recorded; the pixels are read from where the palette ends.
    file.image = parse_image(bytes, in.at(), false);
    return file;
}

}  // namespace dib
