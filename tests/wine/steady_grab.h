// Takes a picture of the screen only once it shows what it is meant to:
// painting reaches the display some time after a window's text is set.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "screen_image.h"

namespace pilot {

// What a grab lacks of what the picture is meant to show; empty when it lacks nothing.
using PictureLack = std::function<std::string(const ScreenImage&)>;

// Grabs area every `every` until two grabs in a row are alike and the second
// lacks nothing. Throws std::runtime_error once limit has passed, saying
// what the last grab lacked, or that the screen kept changing.
ScreenImage GrabWhenShown(const RECT& area, const PictureLack& lack,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(30000),
                          std::chrono::milliseconds every = std::chrono::milliseconds(100));

}  // namespace pilot
