// A window with a line of text in each font the editions name, with the text
// height GDI gives each, and two edits in the window font, for a person to
// check on a screenshot that Chinese characters are drawn. Prints "ready"
// once the window has been drawn and closes on a line from standard input.
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cwchar>

namespace {

struct Sample {
    const wchar_t* face;
    int height;
    BYTE charset;
    int weight;
    const wchar_t* text;
    bool edit;
};

constexpr Sample kSamples[] = {
    {L"MS Sans Serif", -11, DEFAULT_CHARSET, FW_NORMAL, L"MS Sans Serif -11: Wendlet 繁體中文 简体中文", true},
    {L"MS Sans Serif", -11, DEFAULT_CHARSET, FW_BOLD, L"MS Sans Serif -11 bold: mailto: http://", false},
    {L"MS Shell Dlg", -11, DEFAULT_CHARSET, FW_NORMAL, L"MS Shell Dlg -11: 確定 确定", false},
    {L"新細明體", -16, CHINESEBIG5_CHARSET, FW_NORMAL, L"新細明體 -16: 輸入數據: 編碼後數據:", false},
    {L"新細明體", -15, CHINESEBIG5_CHARSET, FW_NORMAL, L"新細明體 -15: 運行 關於 離開", false},
    {L"新細明體", -12, CHINESEBIG5_CHARSET, FW_BOLD, L"新細明體 -12 bold: 作者 版權所有", false},
    {L"宋体", -12, DEFAULT_CHARSET, FW_BOLD, L"宋体 -12 bold: 输入区: 编码后数据:", false},
    {L"宋体", -12, DEFAULT_CHARSET, FW_NORMAL, L"宋体 -12: 转换 关于 退出 确定", false},
};

constexpr UINT_PTR kDrawnTimer = 1;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_TIMER:
        // A timer fires only once the queue is empty, so every control has
        // painted and Wine has handed the pixels to the X server.
        KillTimer(window, kDrawnTimer);
        std::puts("ready");
        std::fflush(stdout);
        char line[16];
        std::fgets(line, sizeof line, stdin);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int TextHeight(HDC dc, HFONT font) {
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return metrics.tmHeight;
}

}  // namespace

int wmain() {
    // Plain "\n" line ends, as a Unix reader expects.
    _setmode(_fileno(stdout), _O_BINARY);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"cjk-window";
    RegisterClassW(&window_class);
    HWND window = CreateWindowW(L"cjk-window", L"CJK probe 中文", WS_OVERLAPPEDWINDOW, 20, 20, 620, 380, nullptr,
                                nullptr, instance, nullptr);
    HDC dc = GetDC(window);
    int top = 8;
    for (const Sample& sample : kSamples) {
        HFONT font = CreateFontW(sample.height, 0, 0, 0, sample.weight, FALSE, FALSE, FALSE, sample.charset,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, sample.face);
        wchar_t caption[160];
        std::swprintf(caption, 160, L"%ls  [height %d]", sample.text, TextHeight(dc, font));
        HWND label = CreateWindowW(L"STATIC", caption, WS_CHILD | WS_VISIBLE, 8, top, 600, 22, window, nullptr,
                                   instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        top += 28;
        if (sample.edit) {
            HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"中文 %A4%A4%A4%E5 abc", WS_CHILD | WS_VISIBLE, 8,
                                        top, 300, 21, window, nullptr, instance, nullptr);
            SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            top += 28;
        }
    }
    ReleaseDC(window, dc);
    ShowWindow(window, SW_SHOWNORMAL);
    SetTimer(window, kDrawnTimer, 10, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
