// Reads .ico and .bmp files back, written from the file formats alone and
// sharing no code with the generator, so that the tests check its output
// against the formats rather than against itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace dib {

using Bytes = std::vector<std::uint8_t>;

struct Image {
    int width = 0;
    int height_field = 0;  // biHeight as stored
    int planes = 0;
    int bits_per_pixel = 0;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    int height = 0;                      // rows of colour pixels
    std::vector<int> pixels;             // palette indices, top row first
    Bytes and_mask;                      // icons only, as stored

    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct IconFile {
    int reserved = 0, type = 0, count = 0;
    int entry_width = 0, entry_height = 0, entry_colours = 0, entry_planes = 0, entry_bits = 0;
    std::uint32_t entry_bytes = 0, entry_offset = 0;
    Image image;
};

struct BitmapFile {
    char magic[2] = {};
    std::uint32_t file_size = 0, pixels_offset = 0;
    Image image;
};

Bytes read_file(const std::filesystem::path& path);
// Both throw std::runtime_error for a file they cannot make sense of.
IconFile parse_icon(const Bytes& bytes);
BitmapFile parse_bitmap(const Bytes& bytes);

}  // namespace dib
