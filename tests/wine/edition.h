// What differs between the editions, as the program under test shows it.
// Texts are written in UTF-8 here and compared in the edition's code page.
#pragma once

#include <windows.h>

#include <string>

namespace edition {

// How a label is drawn: its font as the program creates it, and its text colour.
struct LabelLook {
    const char* name;
    int id;
    const char* face;  // UTF-8
    LONG height;
    bool bold;
    BYTE charset;
    COLORREF colour;
};

inline constexpr COLORREF kGreen = RGB(0, 0x80, 0), kMaroon = RGB(0x80, 0, 0), kNavy = RGB(0, 0, 0x80),
                          kTeal = RGB(0, 0x80, 0x80), kPurple = RGB(0x80, 0, 0x80);
inline const COLORREF kHotLight = GetSysColor(COLOR_HOTLIGHT);

std::string ProgramPath();
// A program of the tests built beside the drivers, of this edition: NAME-tc.exe or NAME-sc.exe.
std::string TestProgramPath(const char* name);
// A UTF-8 text in the edition's code page, converted without the system's help.
std::string Ansi(const char* utf8);

#if defined(WENDLET_EDITION_SC)
inline constexpr UINT CodePage = 936;
inline constexpr const char* Program = "wendlet-sc.exe";
inline constexpr const char* ChineseEncoded = "%D6%D0%CE%C4";
inline constexpr COLORREF EditTextColor = RGB(0x80, 0, 0);
inline const COLORREF OtherEditTextColor = GetSysColor(COLOR_WINDOWTEXT);
inline const std::string MainLabel1 = Ansi("输入区:"), RunCaption = Ansi("转换"), AboutCaption = Ansi("关于"),
                         ExitCaption = Ansi("退出"), OkCaption = Ansi("确定");
inline constexpr const char* Suffix = "sc";
inline const std::string Label3Hint = Ansi("和我联系!"), Label4Hint = Ansi("Welcome to chat with me!^-^"),
                         Label6Hint = Ansi("Welcome to visit my web!^o^");
inline const LabelLook MainLabels[] = {
    {"Label1", 100, "宋体", -12, true, DEFAULT_CHARSET, kGreen},
    {"Label2", 101, "宋体", -12, true, DEFAULT_CHARSET, kGreen},
    {"Label3", 102, "宋体", -12, true, DEFAULT_CHARSET, kGreen},
};
inline const LabelLook AboutLabels[] = {
    {"Label1", 100, "宋体", -12, true, DEFAULT_CHARSET, kGreen},
    {"Label2", 101, "宋体", -12, true, DEFAULT_CHARSET, kMaroon},
    {"Label3", 102, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kNavy},
    {"Label4", 103, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kTeal},
    {"Label5", 104, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kPurple},
    {"Label6", 105, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kHotLight},
};
#else
inline constexpr UINT CodePage = 950;
inline constexpr const char* Program = "wendlet-tc.exe";
inline constexpr const char* ChineseEncoded = "%A4%A4%A4%E5";
inline const COLORREF EditTextColor = GetSysColor(COLOR_WINDOWTEXT);
inline constexpr COLORREF OtherEditTextColor = RGB(0x80, 0, 0);
inline const std::string MainLabel1 = Ansi("輸入數據:"), RunCaption = Ansi("運行"), AboutCaption = Ansi("關於"),
                         ExitCaption = Ansi("離開"), OkCaption = Ansi("確定");
inline constexpr const char* Suffix = "tc";
inline const std::string Label3Hint = Ansi("與我聯繫!"), Label4Hint = Ansi("歡迎與我聊天!^-^"),
                         Label6Hint = Ansi("歡迎訪問Velmora!^o^");
inline const LabelLook MainLabels[] = {
    {"Label1", 100, "新細明體", -16, false, CHINESEBIG5_CHARSET, kGreen},
    {"Label2", 101, "新細明體", -16, false, CHINESEBIG5_CHARSET, kGreen},
    {"Label3", 102, "新細明體", -16, false, CHINESEBIG5_CHARSET, kGreen},
};
inline const LabelLook AboutLabels[] = {
    {"Label1", 100, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kGreen},
    {"Label2", 101, "新細明體", -12, true, CHINESEBIG5_CHARSET, kMaroon},
    {"Label3", 102, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kNavy},
    {"Label4", 103, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kTeal},
    {"Label5", 104, "新細明體", -12, true, CHINESEBIG5_CHARSET, kPurple},
    {"Label6", 105, "MS Sans Serif", -11, true, DEFAULT_CHARSET, kHotLight},
};
#endif

inline const std::string ChineseInput = Ansi("中文");

}  // namespace edition
