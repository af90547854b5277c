// Failures of the system's own calls in errno's terms, as the C runtime
// gives them for its own.
#pragma once

#include <windows.h>

namespace wendlet::cli {

int errno_for(DWORD error);

// Sets errno for the calling thread's last error; false, for the caller to return.
bool fail_with_last_error();

}  // namespace wendlet::cli
