/*
 * Lays out both files as plain byte runs, appended in file order: headers, palette, pixel rows
 * and, for an icon, the mask. The sizes and offsets are computed from the picture before the
 * fields that hold them are written, so nothing is patched afterwards.
 */
#include "picture_files.h"

namespace wendlet::pictures {
namespace {

constexpr std::uint32_t kIconDirSize = 6 + 16;  // ICONDIR and its single entry
constexpr std::uint32_t kFileHeaderSize = 14;

std::uint32_t xor_size(const Picture& picture) {
    return row_stride(picture.width, 4) * static_cast<std::uint32_t>(picture.height);
}

}  // namespace

Bytes icon_file(const Picture& picture) {
    const std::uint32_t mask_size = row_stride(picture.width, 1) * static_cast<std::uint32_t>(picture.height);
    // For a 32 x 32 icon the colour rows take 16 * 32 = 512 bytes and the mask 4 * 32 = 128, so
    // image_size is 640 and entry_size 40 + 64 + 640 = 744.
    const std::uint32_t image_size = xor_size(picture) + mask_size;
    const std::uint32_t entry_size = kInfoHeaderSize + kPaletteSize + image_size;

    Bytes out;
    put_u16(out, 0);  // reserved
    put_u16(out, 1);  // an icon, not a cursor
    put_u16(out, 1);  // one image
    // Width and height get one byte each, so a side above 255 would lose its high bits.
    out.push_back(static_cast<std::uint8_t>(picture.width));
    out.push_back(static_cast<std::uint8_t>(picture.height));
    out.push_back(16);  // colours
    out.push_back(0);   // reserved
    put_u16(out, 1);    // planes
    put_u16(out, 4);    // bits per pixel
    put_u32(out, entry_size);
    put_u32(out, kIconDirSize);

    put_info_header(out, picture.width, 2 * picture.height, image_size);
    put_palette(out);
    put_pixel_rows(out, picture);
    put_opaque_mask(out, picture.width, picture.height);
    return out;
}

Bytes bitmap_file(const Picture& picture) {
    // 14 + 40 + 64 = 118; a 32 x 16 glyph adds 16 * 16 = 256 bytes of pixels, which makes a file
    // of 374.
    const std::uint32_t pixels_offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;

    Bytes out;
    out.push_back('B');
    out.push_back('M');
    put_u32(out, pixels_offset + xor_size(picture));
    put_u32(out, 0);  // reserved
    put_u32(out, pixels_offset);

    put_info_header(out, picture.width, picture.height, xor_size(picture));
    put_palette(out);
    put_pixel_rows(out, picture);
    return out;
}

}  // namespace wendlet::pictures
