// What differs between the editions, as the program under test shows it.
// Texts are written in UTF-8 here and compared in the edition's code page.
#pragma once

#include <windows.h>

#include <string>

namespace edition {

std::string ProgramPath();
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
#else
inline constexpr UINT CodePage = 950;
inline constexpr const char* Program = "wendlet-tc.exe";
inline constexpr const char* ChineseEncoded = "%A4%A4%A4%E5";
inline const COLORREF EditTextColor = GetSysColor(COLOR_WINDOWTEXT);
inline constexpr COLORREF OtherEditTextColor = RGB(0x80, 0, 0);
inline const std::string MainLabel1 = Ansi("輸入數據:"), RunCaption = Ansi("運行"), AboutCaption = Ansi("關於"),
                         ExitCaption = Ansi("離開"), OkCaption = Ansi("確定");
#endif

inline const std::string ChineseInput = Ansi("中文");

}  // namespace edition
