// Failures of the system's own calls in errno's terms, as the C runtime
// gives them for its own.
#pragma once

#include <windows.h>

namespace wendlet::cli {

int errno_for(DWORD error);

}  // namespace wendlet::cli
