// A picture control showing an icon resource at its own size.
#include "ExtCtrls.h"

// Keeps the icon's resource name from the description and, once the static window exists, loads
// that icon at 32 by 32 and sizes the window to match.
bool TImage::LoadProperty(const TPropertyReader& property) {
    if (property.Name() != "Picture") return TControl::LoadProperty(property);
    Picture = property.Utf8();
    return true;
}

TControl::CreateParams TImage::Params() const { return {"STATIC", SS_ICON, 0, ""}; }

void TImage::Created() {
    icon_ = LoadIconResource(Picture, 32);
    SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
    // Any size from the description is overwritten here.
    Width = Height = 32;
    SetWindowPos(handle_, nullptr, 0, 0, Width, Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
