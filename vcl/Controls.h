// A control: a child window of a form, built from its design values.
#pragma once

#include <windows.h>

#include <string>

#include "Classes.h"
#include "Graphics.h"
#include "Method.h"
#include "Published.h"
#include "ScalingRule.h"

class TForm;

using TNotifyEvent = TMethod<void(TObject* Sender)>;

enum class TCursor { crDefault, crHandPoint };

// Font.Name, Font.Charset, Font.Height, Font.Color, Font.Style; false for other names.
bool LoadFontProperty(TFont& font, const TPropertyReader& property);
TColor LoadColor(const TPropertyReader& property);

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner) : TComponent(AOwner) {}
    ~TControl() override;

    HWND Handle() const { return handle_; }

    // Design values; the form scales them before the window exists.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    // -1: the control takes no focus.
    int TabOrder = -1;
    TFont Font;
    // Uses the form's font until the description gives it one of its own.
    bool ParentFont = true;
    std::string Hint;
    bool ShowHint = false;
    TCursor Cursor = TCursor::crDefault;
    TNotifyEvent OnClick;

    // Reads one property of the description; false for a name it lacks.
    virtual bool LoadProperty(const TPropertyReader& property);
    void ScaleBy(const scaling_rule::TLayoutScale& scale);
    void CreateHandle(TForm& form, int id);
    // The form's window, and with it this one, is gone.
    void ForgetHandle() { handle_ = nullptr; }

    // A message the form receives on this control's behalf (WM_COMMAND,
    // WM_CTLCOLOR*, WM_DRAWITEM, WM_SETCURSOR); true when it was handled.
    virtual bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

protected:
    struct CreateParams {
        const char* window_class;
        DWORD style;
        DWORD ex_style;
        std::string text;
    };
    virtual CreateParams Params() const = 0;
    // Runs once the window exists, to finish it (limits, images, own size).
    virtual void Created() {}
    void Click();

    TForm* form_ = nullptr;
    HWND handle_ = nullptr;
};
