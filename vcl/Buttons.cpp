// Push buttons: the click of a standard one, and the drawing of a glyph and caption as one group.
#include "Buttons.h"

#include <stdexcept>

#include "Forms.h"

namespace {

// A memory context holding one bitmap for the length of a scope.
class BitmapDC {
public:
    BitmapDC(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)), old_(SelectObject(dc_, bitmap)) {}
    // The old object goes back first, since a bitmap should not be left selected in a context that
    // is being deleted. The bitmap itself is not freed here.
    ~BitmapDC() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    // Must stay declared before old_: members are initialised in this order, and old_ is obtained
    // by selecting into dc_.
    HDC dc_;
    HGDIOBJ old_;
};

// The system's button procedure, which every button window shares.
WNDPROC system_button_procedure = nullptr;

}  // namespace

// ---- TButton

void TButton::Press() {
    // The handler runs before ModalResult is read, so it can still change the result, for instance
    // to mrNone to keep a modal form open. It must not delete this button, whose fields are used
    // afterwards.
    Click();
    if (ModalResult != mrNone) form_->ModalResult = ModalResult;
}

// Returns true once a property is taken; names not known here go on to the base class.
bool TButton::LoadProperty(const TPropertyReader& property) {
    const std::string& name = property.Name();
    if (name == "Caption") Caption = property.Text();
    else if (name == "Default") Default = property.Boolean();
    else if (name == "Cancel") Cancel = property.Boolean();
    else return TControl::LoadProperty(property);
    return true;
}

TControl::CreateParams TButton::Params() const {
    return {"BUTTON", static_cast<DWORD>(Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0, Caption};
}

bool TButton::Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (message != WM_COMMAND) return TControl::Notify(message, wparam, lparam, result);
    // Other notification codes are reported as unhandled, with result left untouched.
    if (HIWORD(wparam) != BN_CLICKED) return false;
    Press();
    result = 0;
    return true;
}

// ---- TBitBtn

bool TBitBtn::LoadProperty(const TPropertyReader& property) {
    const std::string& name = property.Name();
    if (name == "Glyph") Glyph = property.Utf8();
    else if (name == "NumGlyphs") NumGlyphs = property.Integer();
    else if (name == "Spacing") Spacing = property.Integer();
    else return TButton::LoadProperty(property);
    return true;
}

// BS_OWNERDRAW replaces the push button types, so Default does not affect the style here; the look
// comes from Draw.
TControl::CreateParams TBitBtn::Params() const { return {"BUTTON", BS_OWNERDRAW, 0, Caption}; }

void TBitBtn::Created() {
    if (!Glyph.empty()) glyph_ = LoadBitmapResource(Glyph);
    // A window always has a procedure, so a null return can only mean failure. Each button stores
    // the same shared address, so one static is enough.
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TBitBtn::PressOnEveryClick)));
    if (!previous) throw std::runtime_error("cannot take over the messages of a button");
    system_button_procedure = previous;
}

// An owner-drawn button takes a quick second click for a double-click, which
// it only reports; a standard push button presses again. So does this one.
LRESULT CALLBACK TBitBtn::PressOnEveryClick(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
    return CallWindowProcA(system_button_procedure, window, message, wparam, lparam);
}

bool TBitBtn::Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (message != WM_DRAWITEM) return TButton::Notify(message, wparam, lparam, result);
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    result = TRUE;
    return true;
}

// Paints back to front: frame, glyph, caption, focus rectangle. Positions are counted from 0, 0,
// where a button's item rectangle starts.
void TBitBtn::Draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT frame = item.rcItem;
    bool pressed = item.itemState & ODS_SELECTED;
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

    SIZE glyph_size{};
    BITMAP bitmap{};
    if (glyph_ && GetObjectA(glyph_.get(), sizeof bitmap, &bitmap)) {
        // A bitmap 32 wide with NumGlyphs 2 gives a glyph 16 wide. A count of zero or less is
        // taken as 1, which avoids a division by zero.
        glyph_size = {bitmap.bmWidth / (NumGlyphs > 0 ? NumGlyphs : 1), bitmap.bmHeight};
    }
    // Selected before measuring, so that the size matches what TextOutA draws.
    HGDIOBJ old_font = SelectObject(dc, Font.Handle());
    SIZE text_size{};
    GetTextExtentPoint32A(dc, Caption.c_str(), static_cast<int>(Caption.size()), &text_size);
    // Spacing counts only between a glyph and a caption; either one alone is centred without it.
    int gap = glyph_size.cx > 0 && !Caption.empty() ? Spacing : 0;
    int group_width = glyph_size.cx + gap + text_size.cx;
    int shift = pressed ? 1 : 0;
    // With a button 75 wide, a glyph of 16, a gap of 4 and text of 30, the group is 50 wide and x
    // is 12, so the text starts at 32. A press moves everything by one pixel right and down.
    int x = (item.rcItem.right - item.rcItem.left - group_width) / 2 + shift;
    int middle = (item.rcItem.bottom - item.rcItem.top) / 2 + shift;

    if (glyph_size.cx > 0) {
        BitmapDC source(dc, glyph_.get());
        // The bottom left pixel of the first image sets the transparent colour, so that corner
        // must hold background.
        COLORREF transparent = GetPixel(source.get(), 0, glyph_size.cy - 1);
        GdiTransparentBlt(dc, x, middle - glyph_size.cy / 2, glyph_size.cx, glyph_size.cy, source.get(), 0, 0,
                          glyph_size.cx, glyph_size.cy, transparent);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font.Color()));
    TextOutA(dc, x + glyph_size.cx + gap, middle - text_size.cy / 2, Caption.c_str(), static_cast<int>(Caption.size()));
    SelectObject(dc, old_font);

    // DrawFocusRect works by XOR, so a second call would erase it; the frame painted above gives
    // it a fresh ground each time.
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}
