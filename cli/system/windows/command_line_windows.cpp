// The arguments from the wide command line, which holds every character
// typed, where the narrow argv holds only those of the system's code page.
#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <memory>
#include <system_error>

#include "system_io.h"
#include "wide_text_windows.h"

namespace wendlet::cli {

std::vector<std::string> command_line_arguments(int, char**) {
    int count = 0;
    std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    if (!wide) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CommandLineToArgvW");
    std::vector<std::string> arguments;
    for (int k = 1; k < count; ++k) arguments.push_back(utf8_from_wide(wide.get()[k]));
    return arguments;
}

}  // namespace wendlet::cli
