// Labels, which may act as links, and single-line edits.
#include "StdCtrls.h"

#include <windowsx.h>

#include <stdexcept>

#include "Forms.h"

namespace {

// The system's static procedure, which every label window shares.
WNDPROC system_static_procedure = nullptr;

}  // namespace

bool TLabel::LoadProperty(const TPropertyReader& property) {
    if (property.Name() != "Caption") return TControl::LoadProperty(property);
    Caption = property.Text();
    return true;
}

TControl::CreateParams TLabel::Params() const { return {"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, Caption}; }

void TLabel::Created() {
    if (OnClick) {
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TLabel::ClickOnRelease)));
        if (!previous) throw std::runtime_error("cannot take over the messages of a label");
        system_static_procedure = previous;
    }
    if (WordWrap) return;
    SIZE size = TextExtent(Font, Caption);
    Width = size.cx;
    Height = size.cy;
    SetWindowPos(handle_, nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A static control reports a click as the button goes down. A link, like a
// button, acts when it is released over it, and a press dragged off it is
// taken back. The click still reaches the form as the static's own
// notification, so that it runs inside the form's window procedure.
LRESULT CALLBACK TLabel::ClickOnRelease(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != window) break;
        ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        if (PtInRect(&client, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}))
            SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED),
                         reinterpret_cast<LPARAM>(window));
        return 0;
    }
    return CallWindowProcA(system_static_procedure, window, message, wparam, lparam);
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
