// The shell seam: the system's ShellExecuteA, loaded from shell32 on first use.
#include "Shell.h"

#include <shellapi.h>

#include "SystemLibrary.h"

namespace shell {

// A constant, so that it is set before any test program's own start-up code runs.
TShellExecuteA ShellExecuteA = &SystemShellExecuteA;

HINSTANCE WINAPI SystemShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT show_command) {
    static const auto open = SystemFunction<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    return open(owner, verb, file, parameters, directory, show_command);
}

}  // namespace shell
