/*
 * Carries out the tests' system helpers with POSIX calls, throwing std::system_error with errno on
 * failure, and fixes the wording and values expected here.
 */
#include "cli_system.h"

#include <stdlib.h>

#include <cerrno>
#include <csignal>
#include <system_error>

std::filesystem::path make_temporary_folder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in pattern's own buffer, so pattern then names the created
    // folder.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

void set_environment(const char* name, const char* value) {
    if (setenv(name, value, 1) != 0) throw std::system_error(errno, std::generic_category(), "setenv");
}

void unset_environment(const char* name) {
    // Removing a name that is not set succeeds, so cleanup may call this unconditionally.
    if (unsetenv(name) != 0) throw std::system_error(errno, std::generic_category(), "unsetenv");
}

const char* const kFolderUnreadableReason = "Is a directory";
const char* const kKnownCharsetsHint = "iconv -l lists the known ones";
const char* const kTemporaryFolderVariable = "TMPDIR";
// Death by a signal as a shell reports it: with SIGPIPE 13, 141.
const int kClosedPipeStatus = 128 + SIGPIPE;
const bool kFileNamesMayHoldControlBytes = true;
const bool kHasFullDevice = true;
