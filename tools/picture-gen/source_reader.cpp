/*
 * Turns source lines into a Picture of a given shape, or throws SourceError at the first fault.
 * load_picture opens the file and passes the stream to read_picture, which feeds a Reader line by
 * line and then calls finish for the checks that need the whole picture: the row count and the
 * border.
 */
#include "source_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "palette.h"

namespace wendlet::pictures {
namespace {

class Reader {
public:
    Reader(const std::string& file_name, const PictureShape& shape) : file_name_(file_name), shape_(shape) {
        picture_.width = shape.width;
        picture_.height = shape.height;
    }

    void read_line(std::string_view line) {
        // Comments and blank lines count too, so that messages give the line number an editor
        // shows.
        ++line_number_;
        // The CR goes before the empty test, so that a blank line ending in CR LF is still
        // skipped.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) return;
        // Tested before the width, so a surplus row is reported as surplus whatever its length.
        if (rows_read() == shape_.height)
            fail(line_number_, "more than " + std::to_string(shape_.height) + " rows");
        if (static_cast<int>(line.size()) != shape_.width)
            fail(line_number_, "row has " + std::to_string(line.size()) + " pixels, expected " +
                                   std::to_string(shape_.width));
        for (std::size_t column = 0; column < line.size(); ++column) {
            const auto index = palette_index(line[column]);
            if (!index)
                fail(line_number_, "unknown letter " + quoted(line[column]) + " in column " +
                                       std::to_string(column + 1));
            picture_.pixels.push_back(*index);
        }
        // Reached only when the whole row is good. The entry both counts the row and lets
        // check_red_border name its source line later.
        row_lines_.push_back(line_number_);
    }

    Picture finish() {
        if (rows_read() != shape_.height)
            fail(std::max(line_number_, 1),
                 std::to_string(rows_read()) + " rows, expected " + std::to_string(shape_.height));
        if (shape_.red_border) check_red_border();
        // Moves the pixels out, so finish can be called only once.
        return std::move(picture_);
    }

private:
    int rows_read() const { return static_cast<int>(row_lines_.size()); }

    void check_red_border() const {
        const int last_x = shape_.width - 1;
        const int last_y = shape_.height - 1;
        for (int y = 0; y <= last_y; ++y)
            for (int x = 0; x <= last_x; ++x) {
                const bool on_border = x == 0 || y == 0 || x == last_x || y == last_y;
                if (on_border && picture_.at(x, y) != kBrightRed)
                    fail(row_lines_[static_cast<std::size_t>(y)],
                         "border pixel in column " + std::to_string(x + 1) + " is " +
                             quoted(kPalette[picture_.at(x, y)].letter) + ", not bright red " +
                             quoted(kPalette[kBrightRed].letter));
            }
    }

    [[noreturn]] void fail(int line, const std::string& what) const {
        throw SourceError(file_name_ + ":" + std::to_string(line) + ": " + what);
    }

    static std::string quoted(char letter) {
        // std::isprint needs an unsigned char value; a negative char would be undefined behaviour.
        if (std::isprint(static_cast<unsigned char>(letter))) return std::string{'\'', letter, '\''};
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(letter));
        return code;
    }

    // The name and the shape are held by reference and must outlive the Reader.
    const std::string& file_name_;
    const PictureShape& shape_;
    Picture picture_;
    std::vector<int> row_lines_;
    int line_number_ = 0;
};

}  // namespace

Picture read_picture(std::istream& source, const std::string& file_name, const PictureShape& shape) {
    Reader reader(file_name, shape);
    for (std::string line; std::getline(source, line);) reader.read_line(line);
    // getline stops the loop at the end of the file and on a read error alike; without this test
    // an error would pass for missing rows.
    if (source.bad()) throw SourceError(file_name + ": read failed");
    return reader.finish();
}

Picture load_picture(const std::string& path, const PictureShape& shape) {
    std::ifstream source(path, std::ios::binary);
    if (!source) throw SourceError(path + ": cannot open");
    return read_picture(source, path, shape);
}

}  // namespace wendlet::pictures
