// A form's keyboard: the focus on opening, and what Tab, Space, Enter and Esc do.
#include "Buttons.h"
#include "Forms.h"

void TForm::FocusFirstControl() {
    TControl* first = nullptr;
    for (TControl* control : controls_)
        if (control->TabOrder >= 0 && (!first || control->TabOrder < first->TabOrder)) first = control;
    if (first) SetFocus(first->Handle());
}

TButton* TForm::ButtonFor(WPARAM key) const {
    if (key == VK_RETURN)
        if (auto* focused = dynamic_cast<TButton*>(ControlOf(GetFocus()))) return focused;
    for (TControl* control : controls_)
        if (auto* button = dynamic_cast<TButton*>(control))
            if (key == VK_RETURN ? button->Default : button->Cancel) return button;
    return nullptr;
}

bool TForm::PreTranslate(MSG& message) {
    bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR || message.message == WM_KEYUP;
    if (key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE)) {
        // Enter clicks the focused or the default button, Esc the cancel
        // button; without one, neither key does anything. The button reports
        // the click as a mouse click does, through the window procedure.
        if (message.message == WM_KEYDOWN)
            if (TButton* button = ButtonFor(message.wParam)) SendMessageA(button->Handle(), BM_CLICK, 0, 0);
        return true;
    }
    return IsDialogMessageA(handle_, &message);
}
