// Push buttons: the standard one, and one that draws an optional glyph and
// its caption as one group.
#pragma once

#include <string>

#include "Controls.h"

class TButton : public TControl {
public:
    static constexpr std::string_view ClassName = "TButton";
    using TControl::TControl;

    std::string Caption;
    // Enter presses the default button wherever the focus is; Esc the cancel one.
    bool Default = false;
    bool Cancel = false;
    // Given to the form on a press, which ends its modal showing.
    int ModalResult = 0;

    bool LoadProperty(const TPropertyReader& property) override;
    // A click of the mouse, Enter and Space all arrive here as BN_CLICKED.
    bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

protected:
    CreateParams Params() const override;

private:
    void Press();
};

class TBitBtn : public TButton {
public:
    static constexpr std::string_view ClassName = "TBitBtn";
    using TButton::TButton;

    // The bitmap resource of the glyph: NumGlyphs images side by side, the first the normal look.
    std::string Glyph;
    int NumGlyphs = 1;
    int Spacing = 4;

    bool LoadProperty(const TPropertyReader& property) override;
    bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

protected:
    CreateParams Params() const override;
    void Created() override;

private:
    void Draw(const DRAWITEMSTRUCT& item) const;
    static LRESULT CALLBACK PressOnEveryClick(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    TBitmapHandle glyph_;
};
