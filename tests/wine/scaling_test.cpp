// Runs on a screen whose window font is not 13 pixels high (another pixels per
// inch, or no "MS Sans Serif"), and holds both windows against the rule: the
// window font's height scaled by pixels per inch over 96 gives a text height,
// and that height over 13 scales every position, size, the client area and
// the controls' own fonts. Each window goes by its own window font. The
// designed values come from the form descriptions inside the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "FormParser.h"
#include "control_fonts.h"
#include "edition.h"
#include "pilot.h"
#include "user_input.h"

namespace {

constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignTextHeight = 13;
// The program numbers its controls from 100 in the order its description creates them.
constexpr int kFirstControlId = 100;

struct FontSpec {
    std::wstring face;
    int height = 0;
    BYTE charset = DEFAULT_CHARSET;
    bool bold = false;
};

std::wstring Wide(const std::string& utf8) {
    wchar_t wide[LF_FACESIZE * 2] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide, static_cast<int>(std::size(wide)));
    return wide;
}

BYTE CharsetNamed(const std::string& name) {
    if (name == "DEFAULT_CHARSET") return DEFAULT_CHARSET;
    if (name == "CHINESEBIG5_CHARSET") return CHINESEBIG5_CHARSET;
    if (name == "GB2312_CHARSET") return GB2312_CHARSET;
    if (name == "ANSI_CHARSET") return ANSI_CHARSET;
    throw std::runtime_error("unknown character set " + name);
}

// Applies the Font.* properties of an object to `font`; returns whether it has any.
bool ApplyFontProperties(const wendlet::FormObject& object, FontSpec& font) {
    bool any = false;
    for (const auto& property : object.properties) {
        if (property.name.rfind("Font.", 0) != 0) continue;
        any = true;
        if (property.name == "Font.Name") font.face = Wide(property.value.text);
        else if (property.name == "Font.Height") font.height = property.value.integer;
        else if (property.name == "Font.Charset") font.charset = CharsetNamed(property.value.text);
        else if (property.name == "Font.Style")
            font.bold = std::find(property.value.set.begin(), property.value.set.end(), "fsBold") !=
                        property.value.set.end();
    }
    return any;
}

class ScreenFont {
public:
    explicit ScreenFont(const FontSpec& spec)
        : dc_(GetDC(nullptr)),
          font_(CreateFontW(spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, spec.charset,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            spec.face.c_str())),
          previous_(SelectObject(dc_, font_)) {}
    ~ScreenFont() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    int TextHeight() const {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        return metrics.tmHeight;
    }
    SIZE Extent(const std::string& ansi) const {
        SIZE size{};
        GetTextExtentPoint32A(dc_, ansi.c_str(), static_cast<int>(ansi.size()), &size);
        return size;
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    int pixels = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The window's designed font, its height scaled to the screen.
FontSpec WindowFont(const wendlet::FormObject& design) {
    FontSpec font;
    ApplyFontProperties(design, font);
    font.height = MulDiv(font.height, ScreenPixelsPerInch(), kDesignPixelsPerInch);
    return font;
}

int Integer(const wendlet::FormObject& object, const char* name) {
    const wendlet::FormProperty* property = object.find(name);
    if (!property) throw std::runtime_error(object.name + " has no " + name);
    return wendlet::as_integer(*property, object.name);
}

bool IsControl(const wendlet::FormObject& object) {
    return object.class_name == "TLabel" || object.class_name == "TEdit" || object.class_name == "TBitBtn" ||
           object.class_name == "TImage";
}

// The form description the program carries under `resource`.
wendlet::FormObject Design(const char* resource) {
    HMODULE program = LoadLibraryExA(edition::ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = program ? FindResourceA(program, resource, MAKEINTRESOURCEA(10)) : nullptr;  // RT_RCDATA
    const void* bytes = found ? LockResource(LoadResource(program, found)) : nullptr;
    if (!bytes) throw std::runtime_error(std::string("the program holds no ") + resource);
    std::string text(static_cast<const char*>(bytes), SizeofResource(program, found));
    FreeLibrary(program);
    return wendlet::parse_form(text, resource);
}

void ExpectFullyOn(const RECT& area, const RECT& part) {
    EXPECT_GE(part.left, area.left);
    EXPECT_GE(part.top, area.top);
    EXPECT_LE(part.right, area.right);
    EXPECT_LE(part.bottom, area.bottom);
}

// Holds a shown window and its controls against its description, scaled by
// the text height of its own window font.
void ExpectScaledByItsWindowFont(HWND window, const wendlet::FormObject& design) {
    const FontSpec window_font = WindowFont(design);
    const int text_height = ScreenFont(window_font).TextHeight();
    std::cout << design.name << ": window font height " << window_font.height << ", text height " << text_height
              << ", scaled by " << text_height << "/" << kDesignTextHeight << "\n";
    auto scaled = [&](int designed) { return MulDiv(designed, text_height, kDesignTextHeight); };

    RECT frame = pilot::ScreenRect(window);
    SIZE client = pilot::ClientSize(window);
    EXPECT_EQ(frame.left, scaled(Integer(design, "Left")));
    EXPECT_EQ(frame.top, scaled(Integer(design, "Top")));
    EXPECT_EQ(client.cx, scaled(Integer(design, "ClientWidth")));
    EXPECT_EQ(client.cy, scaled(Integer(design, "ClientHeight")));
    RECT work_area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
    ExpectFullyOn(work_area, frame);

    const std::map<int, LONG> font_heights = pilot::ControlFontHeights(window);
    int next_id = kFirstControlId;
    for (const auto& child : design.children) {
        if (!IsControl(child)) continue;
        const int id = next_id++;
        SCOPED_TRACE(child.name);
        HWND control = GetDlgItem(window, id);
        ASSERT_NE(control, nullptr);
        RECT bounds = pilot::ScreenRect(control);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, scaled(Integer(child, "Left")));
        EXPECT_EQ(bounds.top, scaled(Integer(child, "Top")));
        ExpectFullyOn(RECT{0, 0, client.cx, client.cy}, bounds);

        FontSpec font = window_font;
        if (ApplyFontProperties(child, font)) font.height = scaled(font.height);
        SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
        if (child.class_name == "TLabel") {
            // A label sizes itself to its caption in its own font.
            SIZE caption = ScreenFont(font).Extent(pilot::WindowText(control));
            EXPECT_EQ(size.cx, caption.cx);
            EXPECT_EQ(size.cy, caption.cy);
        } else if (child.class_name == "TImage") {
            // A picture sizes itself to its 32 x 32 icon, and draws no text.
            EXPECT_EQ(size.cx, 32);
            EXPECT_EQ(size.cy, 32);
            continue;
        } else {
            EXPECT_EQ(size.cx, scaled(Integer(child, "Width")));
            EXPECT_EQ(size.cy, scaled(Integer(child, "Height")));
        }
        EXPECT_EQ(font_heights.at(id), font.height);
    }
}

class Scaling : public ::testing::Test {
protected:
    pilot::Program program{edition::ProgramPath()};
};

TEST_F(Scaling, RunsWhereTheMainWindowsRuleFires) {
    const char* environment_ppi = std::getenv("WENDLET_SCREEN_PPI");
    ASSERT_NE(environment_ppi, nullptr) << "not run inside scripts/wine-env.sh";
    EXPECT_EQ(ScreenPixelsPerInch(), std::atoi(environment_ppi));
    EXPECT_NE(ScreenFont(WindowFont(Design("MAIN_FORM"))).TextHeight(), kDesignTextHeight);
}

TEST_F(Scaling, ScalesTheMainWindowByItsWindowFont) {
    ExpectScaledByItsWindowFont(program.Main(), Design("MAIN_FORM"));
}

TEST_F(Scaling, ScalesTheAboutBoxByItsOwnWindowFont) {
    user::Click(program.Control(program.Main(), pilot::main_window::btnAbout));
    ASSERT_TRUE(pilot::WaitUntil([&] { return IsWindowVisible(program.About()); }));
    ExpectScaledByItsWindowFont(program.About(), Design("ABOUT_FORM"));
}

}  // namespace
