/*
 * Builds the paths of the programs beside the running test, and turns UTF-8 literals into the
 * bytes of the edition's code page. The edition's constants in the header are themselves
 * initialised through Ansi, so a text that cannot be converted throws before main.
 */
#include "edition.h"

#include <stdexcept>

namespace edition {

std::string ProgramPath() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + Program;
}

std::string TestProgramPath(const char* name) {
    std::string path = ProgramPath();
    return path.substr(0, path.find_last_of("\\/") + 1) + name + "-" + Suffix + ".exe";
}

std::string Ansi(const char* utf8) {
    wchar_t wide[256];
    // The length -1 makes the count include the terminating zero, which the return below drops
    // again.
    int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, 256);
    char bytes[512];
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CodePage, 0, wide, wide_length, bytes, sizeof bytes, nullptr, &lossy);
    // Zero means invalid UTF-8 or a text too long for its buffer; lossy means a character was
    // replaced by a default one.
    if (wide_length == 0 || length == 0 || lossy) throw std::runtime_error(std::string("not in the code page: ") + utf8);
    return std::string(bytes, static_cast<std::size_t>(length - 1));
}

}  // namespace edition
