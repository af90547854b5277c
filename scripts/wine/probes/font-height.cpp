// Prints what GDI makes of a font request: the text height (tmHeight), the
// average character width, the character set and the face name it reports.
// Usage: font-height FACE HEIGHT [CHARSET [WEIGHT]]
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    // Plain "\n" line ends, as a Unix reader expects.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 3 || argc > 5) {
        std::fputs("usage: font-height FACE HEIGHT [CHARSET [WEIGHT]]\n", stderr);
        return 2;
    }
    int height = static_cast<int>(std::wcstol(argv[2], nullptr, 10));
    DWORD charset = argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : DEFAULT_CHARSET;
    int weight = argc > 4 ? static_cast<int>(std::wcstol(argv[4], nullptr, 10)) : FW_NORMAL;

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, argv[1]);
    if (dc == nullptr || font == nullptr) {
        std::fputs("font-height: no device context or font\n", stderr);
        return 1;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE]{};
    if (!GetTextMetricsW(dc, &metrics) || GetTextFaceW(dc, LF_FACESIZE, face) == 0) {
        std::fputs("font-height: no metrics\n", stderr);
        return 1;
    }
    char face_utf8[LF_FACESIZE * 4]{};
    WideCharToMultiByte(CP_UTF8, 0, face, -1, face_utf8, sizeof face_utf8, nullptr, nullptr);
    std::printf("acp=%u tmHeight=%ld tmAveCharWidth=%ld charset=%u face=%s\n", GetACP(), metrics.tmHeight,
                metrics.tmAveCharWidth, metrics.tmCharSet, face_utf8);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return 0;
}
