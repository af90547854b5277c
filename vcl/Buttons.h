// A push button that draws an optional glyph and its caption as one group.
#pragma once

#include <string>

#include "Controls.h"

class TBitBtn : public TControl {
public:
    static constexpr std::string_view ClassName = "TBitBtn";
    using TControl::TControl;

    std::string Caption;
    // The bitmap resource of the glyph: NumGlyphs images side by side, the first the normal look.
    std::string Glyph;
    int NumGlyphs = 1;
    int Spacing = 4;

    // What a click does, also for Enter while the button has the focus.
    void Press() { Click(); }

    bool LoadProperty(const TPropertyReader& property) override;
    bool Notify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

protected:
    CreateParams Params() const override;
    void Created() override;

private:
    void Draw(const DRAWITEMSTRUCT& item) const;

    TBitmapHandle glyph_;
};
