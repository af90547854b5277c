// The codec's dialects against its form dialect on the comparison cases:
// RFC 3986 and kept sets when encoding, RFC 3986 and lenient decoding.
#pragma once

#include "cases.h"
#include "recording_reporter.h"

namespace bench {

// Ours in every dialect on every case, under "dialect-encode" and "dialect-decode".
void register_dialects(const Cases& cases);
// Each dialect's time over the form dialect's, against its goal.
void print_dialects(const RecordingReporter& times, const Cases& cases);

}  // namespace bench
