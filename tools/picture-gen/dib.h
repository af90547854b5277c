// The parts that icons and bitmaps share: a BITMAPINFOHEADER, the palette
// and 4-bit pixel rows, bottom row first, each padded to four bytes. All
// numbers are little-endian whatever the host.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

namespace wendlet::pictures {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kPaletteSize = 16 * 4;

void put_u16(Bytes& out, std::uint16_t value);
void put_u32(Bytes& out, std::uint32_t value);

// Bytes in one padded row of the given width and depth.
std::uint32_t row_stride(int width, int bits_per_pixel);

// height_field is what biHeight says: an icon counts its mask rows too.
void put_info_header(Bytes& out, int width, int height_field, std::uint32_t image_size);
// Blue, green, red, zero for each entry.
void put_palette(Bytes& out);
void put_pixel_rows(Bytes& out, const Picture& picture);
// A 1-bit mask of zeros: every pixel drawn, none transparent.
void put_opaque_mask(Bytes& out, int width, int height);

}  // namespace wendlet::pictures
