#include "StdCtrls.h"

#include "Forms.h"

bool TLabel::LoadProperty(const TPropertyReader& property) {
    if (property.Name() != "Caption") return TControl::LoadProperty(property);
    Caption = property.Text();
    return true;
}

TControl::CreateParams TLabel::Params() const { return {"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, Caption}; }

void TLabel::Created() {
    if (WordWrap) return;
    SIZE size = TextExtent(Font, Caption);
    Width = size.cx;
    Height = size.cy;
    SetWindowPos(handle_, nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TLabel::Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, ColorToRGB(Font.Color()));
        SetBkColor(dc, ColorToRGB(form_->Color));
        result = reinterpret_cast<LRESULT>(form_->Brush());
        return true;
    }
    case WM_COMMAND:
        if (HIWORD(wparam) != STN_CLICKED) return false;
        Click();
        result = 0;
        return true;
    default:
        return TControl::Notify(message, wparam, lparam, result);
    }
}

TControl::CreateParams TEdit::Params() const { return {"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, ""}; }

void TEdit::Created() {
    // Zero lifts the small default limit to the largest the edit allows.
    SendMessageA(handle_, EM_LIMITTEXT, 0, 0);
}

std::string TEdit::Text() const {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TEdit::SetText(const std::string& text) {
    if (text != Text()) SetWindowTextA(handle_, text.c_str());
}

bool TEdit::Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (message != WM_CTLCOLOREDIT) return TControl::Notify(message, wparam, lparam, result);
    auto dc = reinterpret_cast<HDC>(wparam);
    SetTextColor(dc, ColorToRGB(Font.Color()));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}
