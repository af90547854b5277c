#include <gtest/gtest.h>

#include "edition.h"

// Everything else depends on these: the edition's code page and a screen
// where the window font has the designed text height.
TEST(Environment, RunsUnderTheEditionsCodePage) { EXPECT_EQ(GetACP(), edition::CodePage); }

TEST(Environment, MeasuresTheWindowFontAtItsDesignedHeight) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, old);
    DeleteObject(font);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(metrics.tmHeight, 13);
}
