// Labels, which may act as links, and single-line edits.
#pragma once

#include <string>

#include "Controls.h"

// One line of text in its own font, sized to that text; or, word-wrapped,
// text broken into lines within the label's given size.
class TLabel : public TControl {
public:
    static constexpr std::string_view ClassName = "TLabel";
    using TControl::TControl;

    std::string Caption;
    bool WordWrap = false;

    bool LoadProperty(const TPropertyReader& property) override;
    bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

protected:
    CreateParams Params() const override;
    void Created() override;

private:
    static LRESULT CALLBACK ClickOnRelease(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
};

// A single-line edit without a length limit.
class TEdit : public TControl {
public:
    static constexpr std::string_view ClassName = "TEdit";
    using TControl::TControl;

    std::string Text() const;
    // Replaces the text only when it differs; the edit keeps what stands
    // before a zero byte.
    void SetText(const std::string& text);

    bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

protected:
    CreateParams Params() const override;
    void Created() override;
};
