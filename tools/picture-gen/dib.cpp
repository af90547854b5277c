/*
 * Appends the pieces of an uncompressed 16-colour bitmap to a byte buffer, low byte first whatever
 * the host's byte order. Readers expect header, palette and pixel rows in that order, with an
 * icon's mask last.
 */
#include "dib.h"

#include "palette.h"

namespace wendlet::pictures {

void put_u16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(Bytes& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t row_stride(int width, int bits_per_pixel) {
    const auto bits = static_cast<std::uint32_t>(width * bits_per_pixel);
    // Rows are padded to whole 32-bit units: 17 pixels of 4 bits are 68 bits, so three units, 12
    // bytes.
    return (bits + 31) / 32 * 4;
}

void put_info_header(Bytes& out, int width, int height_field, std::uint32_t image_size) {
    put_u32(out, kInfoHeaderSize);
    put_u32(out, static_cast<std::uint32_t>(width));
    // Written as given, because an icon's header counts picture and mask rows together: 32 for a
    // 16-row icon.
    put_u32(out, static_cast<std::uint32_t>(height_field));
    put_u16(out, 1);  // planes
    put_u16(out, 4);  // bits per pixel
    put_u32(out, 0);  // BI_RGB, uncompressed
    put_u32(out, image_size);
    put_u32(out, 0);  // no resolution: nothing that could vary
    put_u32(out, 0);
    put_u32(out, 0);  // all 16 colours used
    put_u32(out, 0);  // all 16 colours important
}

void put_palette(Bytes& out) {
    for (const auto& colour : kPalette) {
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
}

void put_pixel_rows(Bytes& out, const Picture& picture) {
    const std::uint32_t stride = row_stride(picture.width, 4);
    // A positive height in the header means the bottom row comes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < picture.width; ++x) {
            // The left pixel of a pair sits in the high nibble.
            const int shift = x % 2 == 0 ? 4 : 0;
            // Pixels 3 and 10 merge into 0x3A, which relies on the row starting zeroed and on
            // values below 16.
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(picture.at(x, y) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

void put_opaque_mask(Bytes& out, int width, int height) {
    // A zero mask bit lets the picture's pixel show.
    out.insert(out.end(), static_cast<std::size_t>(row_stride(width, 1)) * static_cast<std::size_t>(height), 0);
}

}  // namespace wendlet::pictures
