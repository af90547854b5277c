// The Windows shell's ShellExecuteA, behind a seam that a test program may replace.
#pragma once

#include <windows.h>

namespace shell {

using TShellExecuteA = HINSTANCE(WINAPI*)(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                           LPCSTR directory, INT show_command);

// The shell's own, loaded on first use; a test program sets its own before start-up.
extern TShellExecuteA ShellExecuteA;
// What ShellExecuteA is until it is replaced.
HINSTANCE WINAPI SystemShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT show_command);

}  // namespace shell
