// One click of the convert button on a large input, against the least any
// program showing those results must do: set them into two edits and paint.
#pragma once

#include "pilot.h"
#include "timing.h"

namespace winbench {

struct Phases {
    // Until the texts are in the fields (for the click: its handler has returned).
    Times filled;
    // Until the fields have also been painted with them.
    Times shown;
};

struct ConversionTimes {
    std::size_t input_bytes = 0, encoded_bytes = 0;
    // The program's convert button, clicked from here.
    Phases click;
    // The same two results set into edits of this process made like the
    // program's result fields: no conversion, no messages between processes.
    // Sending them into the program's fields would not do: under Wine, a
    // message to another process fails once its text reaches about a million
    // characters, and the encoded result is more than two million.
    Phases set_only;
};

// Runs both measurements `runs` times, interleaved, after one warm-up each;
// throws if a field ends up holding anything but the expected text.
ConversionTimes TimeConversions(const pilot::Program& program, int runs);

}  // namespace winbench
