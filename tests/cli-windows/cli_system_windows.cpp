#include "cli_system.h"

#include <stdlib.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

std::filesystem::path make_temporary_folder(const std::string& prefix) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string unique = prefix + "-" + std::to_string(GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0;; ++attempt) {
        std::filesystem::path folder = base / (unique + std::to_string(attempt));
        if (std::filesystem::create_directory(folder)) return folder;
    }
}

// The children inherit the environment of the process; the program's code
// that runs in this process reads the C runtime's copy. Both change.
void set_environment(const char* name, const char* value) {
    if (_putenv_s(name, value) != 0) throw std::system_error(errno, std::generic_category(), "_putenv_s");
    if (!SetEnvironmentVariableA(name, value)) fail("SetEnvironmentVariable");
}

void unset_environment(const char* name) {
    // An empty value takes the variable out of the C runtime's copy.
    if (_putenv_s(name, "") != 0) throw std::system_error(errno, std::generic_category(), "_putenv_s");
    if (!SetEnvironmentVariableA(name, nullptr)) fail("SetEnvironmentVariable");
}

const char* const kFolderUnreadableReason = "Permission denied";
const char* const kKnownCharsetsHint =
    "known: big5, cp950, gbk, cp936, utf-8, cp65001, and cpNNN for an installed code page of single or double bytes";
const char* const kTemporaryFolderVariable = "TMP";
const int kClosedPipeStatus = 1;
const bool kFileNamesMayHoldControlBytes = false;
const bool kHasFullDevice = false;
