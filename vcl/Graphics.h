// Colours, fonts and pictures of the platform layer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Handles.h"

// An RGB value (0x00BBGGRR), or a system colour index tagged with the top byte.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                        clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                        clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;

inline constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index)); }

inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE), clWindowText = SystemColor(COLOR_WINDOWTEXT),
                        clWindow = SystemColor(COLOR_WINDOW), clHotLight = SystemColor(COLOR_HOTLIGHT);

COLORREF ColorToRGB(TColor color);
std::optional<TColor> ColorFromName(std::string_view name);

// A font description; its handle is made on first use and kept until the
// description changes or the font is freed.
class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    void SetName(std::string ansi_name);
    void SetCharset(int charset);
    void SetHeight(int height);
    void SetBold(bool bold);
    void SetColor(TColor color) { color_ = color; }

    const std::string& Name() const { return name_; }
    int Charset() const { return charset_; }
    int Height() const { return height_; }
    bool Bold() const { return bold_; }
    TColor Color() const { return color_; }

    HFONT Handle() const;

private:
    std::string name_ = "MS Sans Serif";
    int charset_ = DEFAULT_CHARSET;
    int height_ = -11;
    bool bold_ = false;
    TColor color_ = clWindowText;
    mutable TFontHandle handle_;
};

// The height of the font's text in pixels, as the screen draws it.
int TextHeight(const TFont& font);
SIZE TextExtent(const TFont& font, const std::string& text);
// The size of the text broken into lines at word breaks to fit max_width, as a label draws it.
SIZE TextBlockExtent(const TFont& font, const std::string& text, int max_width);

TIconHandle LoadIconResource(const std::string& name, int size);
TBitmapHandle LoadBitmapResource(const std::string& name);
