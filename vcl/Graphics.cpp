// Colours, fonts and pictures of the platform layer over GDI.
#include "Graphics.h"

#include <stdexcept>

namespace {

struct NamedColor {
    std::string_view name;
    TColor color;
};

// The last four entries hold tagged system indexes, not RGB values; they follow the user's colour
// scheme when ColorToRGB resolves them.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},         {"clOlive", clOlive},
    {"clNavy", clNavy},       {"clPurple", clPurple},   {"clTeal", clTeal},           {"clGray", clGray},
    {"clSilver", clSilver},   {"clRed", clRed},         {"clLime", clLime},           {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},           {"clWhite", clWhite},
    {"clBtnFace", clBtnFace}, {"clWindow", clWindow},   {"clWindowText", clWindowText}, {"clHotLight", clHotLight},
};

// A screen context for measuring text, released when it goes out of scope.
class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a context for one scope and puts the old one back.
class Selected {
public:
    // Declared after the context in each measuring function, so it is destroyed first: the font is
    // deselected before the context is released.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

COLORREF ColorToRGB(TColor color) {
    // The cast makes the shift unsigned; a tagged colour is negative and would otherwise not
    // compare equal to 0xFF. 0xFF00000F yields system index 15, while clRed, 0x000000FF, has a top
    // byte of 0 and passes through unchanged.
    if (static_cast<std::uint32_t>(color) >> 24 == 0xFF) return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

std::optional<TColor> ColorFromName(std::string_view name) {
    for (const auto& named : kNamedColors)
        if (named.name == name) return named.color;
    return std::nullopt;
}

// The handle is not copied, since two owners would delete the same font; the copy creates its own
// when first asked.
TFont::TFont(const TFont& other)
    : name_(other.name_), charset_(other.charset_), height_(other.height_), bold_(other.bold_), color_(other.color_) {}

TFont& TFont::operator=(const TFont& other) {
    name_ = other.name_;
    charset_ = other.charset_;
    height_ = other.height_;
    bold_ = other.bold_;
    color_ = other.color_;
    handle_.reset();
    return *this;
}

// Like the other setters that drop the handle, this deletes the font handed out before, so a
// caller must fetch Handle() again.
void TFont::SetName(std::string ansi_name) {
    name_ = std::move(ansi_name);
    handle_.reset();
}

void TFont::SetCharset(int charset) {
    charset_ = charset;
    handle_.reset();
}

void TFont::SetHeight(int height) {
    height_ = height;
    handle_.reset();
}

void TFont::SetBold(bool bold) {
    bold_ = bold;
    handle_.reset();
}

HFONT TFont::Handle() const {
    if (!handle_) {
        LOGFONTA description{};
        // A negative height measures the characters without internal leading: the default of -11
        // asks for 11 pixels.
        description.lfHeight = height_;
        description.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
        description.lfCharSet = static_cast<BYTE>(charset_);
        description.lfOutPrecision = OUT_DEFAULT_PRECIS;
        description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        description.lfQuality = DEFAULT_QUALITY;
        description.lfPitchAndFamily = DEFAULT_PITCH;
        // The face name is cut to 31 characters plus the terminator.
        lstrcpynA(description.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_.reset(CreateFontIndirectA(&description));
        if (!handle_) throw std::runtime_error("cannot create the font " + name_);
    }
    return handle_.get();
}

int TextHeight(const TFont& font) {
    ScreenDC dc;
    Selected selected(dc.get(), font.Handle());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    return metrics.tmHeight;
}

SIZE TextExtent(const TFont& font, const std::string& text) {
    ScreenDC dc;
    Selected selected(dc.get(), font.Handle());
    SIZE size{};
    // Measures the text as one line; line breaks in it do not add height.
    GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

SIZE TextBlockExtent(const TFont& font, const std::string& text, int max_width) {
    ScreenDC dc;
    Selected selected(dc.get(), font.Handle());
    // DT_CALCRECT draws nothing and adjusts the rectangle instead. Starting from 0, its right and
    // bottom edges are the size; a single word wider than max_width can push the width beyond it.
    RECT area{0, 0, max_width, 0};
    DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return {area.right, area.bottom};
}

TIconHandle LoadIconResource(const std::string& name, int size) {
    // Loaded without LR_SHARED, the icon belongs to the caller, and the returned wrapper destroys
    // it.
    auto icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_ICON, size, size, 0));
    if (!icon) throw std::runtime_error("missing icon resource " + name);
    return TIconHandle(icon);
}

TBitmapHandle LoadBitmapResource(const std::string& name) {
    // Zero for both sizes keeps the bitmap's own dimensions.
    auto bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) throw std::runtime_error("missing bitmap resource " + name);
    return TBitmapHandle(bitmap);
}
