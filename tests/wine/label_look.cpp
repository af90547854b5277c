/*
 * Checks a label in two ways: the probe supplies the font the control uses, and the screen's
 * pixels show the colour it was drawn in. The label must therefore be visible and uncovered while
 * it is checked.
 */
#include "label_look.h"

#include <gtest/gtest.h>

#include "pilot.h"

namespace pilot {

int PixelsOfColour(HWND window, COLORREF colour) {
    RECT area = ScreenRect(window);
    HDC screen = GetDC(nullptr);
    int found = 0;
    // The right and bottom edges of a RECT lie just outside it.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) found += GetPixel(screen, x, y) == colour;
    ReleaseDC(nullptr, screen);
    return found;
}

void ExpectLooksAsDesigned(ControlProbe& probe, HWND window, const edition::LabelLook& look) {
    SCOPED_TRACE(look.name);
    HWND label = GetDlgItem(window, look.id);
    ASSERT_EQ(ClassOf(label), "Static");
    LOGFONTA font = probe.Font(label);
    EXPECT_EQ(std::string(font.lfFaceName), edition::Ansi(look.face));
    EXPECT_EQ(font.lfHeight, look.height);
    EXPECT_EQ(font.lfWeight, look.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(font.lfCharSet, look.charset);
    // Drawn once the window has painted; the text has no black of the default colour.
    EXPECT_TRUE(WaitUntil([&] { return PixelsOfColour(label, look.colour) > 0; }))
        << "no text in colour " << std::hex << look.colour;
    // Checked after the wait above, since a label not yet painted would have no black text either.
    EXPECT_EQ(PixelsOfColour(label, RGB(0, 0, 0)), 0);
}

}  // namespace pilot
