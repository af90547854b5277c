// Hands one address to the shell the way the About box does, and prints the
// shell's answer (above 32 means it started a program for it).
// Usage: shell-open ADDRESS
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int wmain(int argc, wchar_t** argv) {
    // Plain "\n" line ends, as a Unix reader expects.
    _setmode(_fileno(stdout), _O_BINARY);
    char address[2048];
    if (argc != 2 || WideCharToMultiByte(CP_ACP, 0, argv[1], -1, address, sizeof address, nullptr, nullptr) == 0) {
        std::fputs("usage: shell-open ADDRESS\n", stderr);
        return 2;
    }
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
    auto code = reinterpret_cast<INT_PTR>(result);
    std::printf("ShellExecuteA: %ld\n", static_cast<long>(code));
    return code > 32 ? 0 : 1;
}
