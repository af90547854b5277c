// A control's design values, its window, and the messages every control answers.
#include "Controls.h"

#include <stdexcept>

#include "Forms.h"

namespace {

// Only these names are accepted; any other ends in Fail, so a new character set needs its own line
// here.
int CharsetFromName(const TPropertyReader& property) {
    const std::string& name = property.Identifier();
    if (name == "DEFAULT_CHARSET") return DEFAULT_CHARSET;
    if (name == "CHINESEBIG5_CHARSET") return CHINESEBIG5_CHARSET;
    if (name == "GB2312_CHARSET") return GB2312_CHARSET;
    if (name == "ANSI_CHARSET") return ANSI_CHARSET;
    property.Fail("unknown character set '" + name + "'");
}

}  // namespace

// Returns false for a name that is not a font property, so that the caller can try others or
// report it. A known name with a bad value goes to Fail instead.
bool LoadFontProperty(TFont& font, const TPropertyReader& property) {
    const std::string& name = property.Name();
    if (name == "Font.Name") font.SetName(property.Text());
    else if (name == "Font.Charset") font.SetCharset(CharsetFromName(property));
    else if (name == "Font.Height") font.SetHeight(property.Integer());
    else if (name == "Font.Color") font.SetColor(LoadColor(property));
    else if (name == "Font.Style") {
        // An empty set leaves this false and so clears bold.
        bool bold = false;
        for (const auto& style : property.Set()) {
            if (style != "fsBold") property.Fail("unknown font style '" + style + "'");
            bold = true;
        }
        font.SetBold(bold);
    } else return false;
    return true;
}

TColor LoadColor(const TPropertyReader& property) {
    const std::string& name = property.Identifier();
    if (auto color = ColorFromName(name)) return *color;
    property.Fail("unknown colour '" + name + "'");
}

TControl::~TControl() {
    // The handle is null if the window was never created or its creation failed.
    if (handle_) DestroyWindow(handle_);
}

// Derived classes try their own names first and fall back to this one; false means that no class
// in the chain knows the property. A font property also clears ParentFont, which ScaleBy relies
// on.
bool TControl::LoadProperty(const TPropertyReader& property) {
    const std::string& name = property.Name();
    if (name == "Left") Left = property.Integer();
    else if (name == "Top") Top = property.Integer();
    else if (name == "Width") Width = property.Integer();
    else if (name == "Height") Height = property.Integer();
    else if (name == "TabOrder") TabOrder = property.Integer();
    else if (name == "Hint") Hint = property.Text();
    else if (name == "ShowHint") ShowHint = property.Boolean();
    else if (name == "Cursor") {
        const std::string& cursor = property.Identifier();
        if (cursor == "crHandPoint") Cursor = TCursor::crHandPoint;
        else if (cursor == "crDefault") Cursor = TCursor::crDefault;
        else property.Fail("unknown cursor '" + cursor + "'");
    } else if (name == "OnClick") OnClick = property.Handler<TNotifyEvent>();
    else if (LoadFontProperty(Font, property)) ParentFont = false;
    else return false;
    return true;
}

// Changes the design values in place, so it has to run before CreateHandle reads them, and a
// second call would scale them again. A font is scaled only if the control was given font
// properties of its own.
void TControl::ScaleBy(const scaling_rule::TLayoutScale& scale) {
    Left = scale(Left);
    Top = scale(Top);
    Width = scale(Width);
    Height = scale(Height);
    if (!ParentFont) Font.SetHeight(scale(Font.Height()));
}

// Needs the form's window to exist already, since it becomes the parent. The virtual Params
// supplies the window class, style and text, so each kind of control shares this one sequence.
void TControl::CreateHandle(TForm& form, int id) {
    form_ = &form;
    CreateParams params = Params();
    // A negative TabOrder keeps the control out of the Tab sequence.
    DWORD style = WS_CHILD | WS_VISIBLE | params.style | (TabOrder >= 0 ? WS_TABSTOP : 0);
    handle_ = CreateWindowExA(params.ex_style, params.window_class, params.text.c_str(), style, Left, Top, Width,
                              Height, form.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleA(nullptr), nullptr);
    if (!handle_) throw std::runtime_error("cannot create a window of class " + std::string(params.window_class));
    // The window does not take ownership of the font, so the handle must stay valid as long as the
    // window uses it.
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle()), FALSE);
    // Comes last so that an override can use handle_, as TBitBtn does to replace the window
    // procedure.
    Created();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

bool TControl::Notify(UINT message, WPARAM, LPARAM, LRESULT& result) {
    // Answering TRUE stops further processing, which would otherwise set the cursor back to that
    // of the window class. Other messages, and the default cursor, return false with result
    // untouched.
    if (message == WM_SETCURSOR && Cursor == TCursor::crHandPoint) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        result = TRUE;
        return true;
    }
    return false;
}
