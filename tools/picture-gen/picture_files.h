// The two file formats the resource compiler takes: a single-image .ico and
// a .bmp. Neither holds anything but the picture, so equal pictures give
// equal files.
#pragma once

#include "dib.h"
#include "picture.h"

namespace wendlet::pictures {

// One 4-bit image with an all-zero AND mask: fully opaque.
Bytes icon_file(const Picture& picture);
// A 4-bit bottom-up bitmap.
Bytes bitmap_file(const Picture& picture);

}  // namespace wendlet::pictures
