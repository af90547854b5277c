// A process may be started without some of its standard streams (a null
// handle in STARTUPINFO, or none that the C runtime could take).
#pragma once

namespace wendlet::cli {

// Opens the NUL device on each missing standard descriptor, the other way
// round (standard input for writing, the others for reading), so that using
// it fails as using a missing one would, and so that no file opened later
// takes its place: output meant for a temporary file must never reach a
// reader of standard output, nor the reverse. Run before anything is opened.
void open_missing_standard_streams();

}  // namespace wendlet::cli
