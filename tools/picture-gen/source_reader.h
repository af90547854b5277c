// Reads a picture from its text source: one letter a pixel (see palette.h),
// one line a pixel row, top row first. Lines starting with "#" are comments;
// blank lines are skipped; a line may end in CR LF.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

#include "picture.h"

namespace wendlet::pictures {

// A source that cannot be read or breaks its shape; the message starts with
// "file:line: " wherever a line is to blame.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Picture read_picture(std::istream& source, const std::string& file_name, const PictureShape& shape);
Picture load_picture(const std::string& path, const PictureShape& shape);

}  // namespace wendlet::pictures
