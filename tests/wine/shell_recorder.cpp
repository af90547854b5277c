// Linked into a copy of the program: replaces the
// layer's shell seam before start-up, so that every call is written, with
// all its arguments, to the file that WENDLET_SHELL_LOG names, and then goes
// to the shell. With WENDLET_SHELL_UNHANDLED set, the address goes to the
// shell under a scheme that nothing handles, so that the call fails.
// One line "call<TAB>owner<TAB>verb<TAB>file<TAB>parameters<TAB>directory<TAB>show"
// before the call, one line "result<TAB>value" after it; "<null>" for a null text.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Shell.h"

namespace {

std::string Environment(const char* name) {
    char value[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    return length && length < MAX_PATH ? std::string(value, length) : std::string();
}

std::string Shown(LPCSTR text) { return text ? text : "<null>"; }

void Append(const std::string& line) {
    std::string log = Environment("WENDLET_SHELL_LOG");
    if (log.empty()) return;
    if (FILE* file = std::fopen(log.c_str(), "ab")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

HINSTANCE WINAPI RecordAndOpen(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT show_command) {
    Append("call\t" + std::to_string(reinterpret_cast<UINT_PTR>(owner)) + "\t" + Shown(verb) + "\t" + Shown(file) +
           "\t" + Shown(parameters) + "\t" + Shown(directory) + "\t" + std::to_string(show_command));
    std::string address = Shown(file);
    if (!Environment("WENDLET_SHELL_UNHANDLED").empty()) address = "wendlet-unhandled:" + address;
    HINSTANCE result = shell::SystemShellExecuteA(owner, verb, address.c_str(), parameters, directory, show_command);
    Append("result\t" + std::to_string(reinterpret_cast<INT_PTR>(result)));
    return result;
}

[[maybe_unused]] const bool replaced = (shell::ShellExecuteA = &RecordAndOpen, true);

}  // namespace
