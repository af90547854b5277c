// Stands in for the browser and the mail program in the test prefix: the
// shell hands it the address it was asked to open, and it appends that
// address, exactly as received, as one UTF-8 line to the file named by
// WENDLET_LINK_LOG (a Unix path, reached through Wine's Z: drive).
// A GUI program has nowhere to print, so failures show as the exit code
// and as the line that is missing from the log.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

enum Failure { kUsage = 2, kNoLog = 3, kOpen = 4, kWrite = 5 };

std::wstring LogPath() {
    wchar_t value[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"WENDLET_LINK_LOG", value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(value, length);
    return path.front() == L'/' ? L"Z:" + path : path;
}

std::string Utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 2) return kUsage;
    std::wstring log = LogPath();
    if (log.empty()) return kNoLog;

    std::string line = Utf8(argv[1]) + '\n';
    // Append-only access makes each line one write at the end, even when two
    // addresses arrive at once.
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kOpen;
    DWORD written = 0;
    BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == line.size() ? 0 : kWrite;
}
