// A form's window: its class, its creation and that of its controls, and its window procedure.
#include <algorithm>
#include <stdexcept>

#include "Forms.h"

namespace {

// Ties a form object to its system window and routes messages between them. WM_NCCREATE stores the
// form in the window's user data and the handle in the form; from then on the window procedure
// finds the form there and calls HandleMessage, which offers messages about a child window to the
// control that has it. WM_NCDESTROY undoes the tie. The class must be registered before the first
// window is created, and controls must be in the list before CreateWindows runs.
const char kFormClass[] = "WendletForm";
// Controls are numbered from here in the order of their creation.
constexpr int kFirstControlId = 100;

}  // namespace

void TForm::RegisterWindowClass() {
    // Registered once for all forms; a failed attempt is remembered too, so later calls throw
    // again without another try.
    static const ATOM atom = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = &TForm::WindowProc;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        window_class.lpszClassName = kFormClass;
        return RegisterClassA(&window_class);
    }();
    if (!atom) throw std::runtime_error("cannot register the form window class");
}

// The class name is checked first, because the user data of a foreign window would not be a form
// pointer. Gives null for such windows and for a form past WM_NCDESTROY.
TForm* TForm::Of(HWND window) {
    char class_name[32];
    if (!window || !GetClassNameA(window, class_name, sizeof class_name) || lstrcmpA(class_name, kFormClass) != 0)
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

TForm::~TForm() {
    if (handle_) DestroyWindow(handle_);
}

bool TForm::LoadProperty(const TPropertyReader& property) {
    const std::string& name = property.Name();
    if (name == "Caption") Caption = property.Text();
    else if (name == "Left") Left = property.Integer();
    else if (name == "Top") Top = property.Integer();
    else if (name == "ClientWidth") ClientWidth = property.Integer();
    else if (name == "ClientHeight") ClientHeight = property.Integer();
    else if (name == "Color") Color = LoadColor(property);
    else if (name == "Icon") Icon = property.Utf8();
    else if (name == "BorderStyle") {
        const std::string& style = property.Identifier();
        if (style == "bsSingle") BorderStyle = TFormBorderStyle::bsSingle;
        else if (style == "bsDialog") BorderStyle = TFormBorderStyle::bsDialog;
        else property.Fail("unknown border style '" + style + "'");
    } else if (name == "BorderIcons") {
        // The set replaces the defaults as a whole: biSystemMenu alone leaves both boxes off, and
        // an empty set clears all three.
        SystemMenu = MinimizeBox = MaximizeBox = false;
        for (const auto& icon : property.Set()) {
            if (icon == "biSystemMenu") SystemMenu = true;
            else if (icon == "biMinimize") MinimizeBox = true;
            else if (icon == "biMaximize") MaximizeBox = true;
            else property.Fail("unknown border icon '" + icon + "'");
        }
    } else return LoadFontProperty(Font, property);
    return true;
}

void TForm::CreateWindowHandle() {
    DWORD style = WS_CAPTION | WS_CLIPCHILDREN | (SystemMenu ? WS_SYSMENU : 0);
    DWORD ex_style = 0;
    HWND owner = nullptr;
    if (BorderStyle == TFormBorderStyle::bsDialog) {
        // A dialog frame has neither an icon nor minimize and maximize boxes.
        style |= WS_POPUP | WS_DLGFRAME;
        ex_style |= WS_EX_DLGMODALFRAME;
        // Owned by the main form, the dialog stays above it; without a main form it has no owner.
        if (Application->MainForm()) owner = Application->MainForm()->Handle();
    } else {
        style |= WS_OVERLAPPED | (MinimizeBox ? WS_MINIMIZEBOX : 0) | (MaximizeBox ? WS_MAXIMIZEBOX : 0);
    }
    // ClientWidth and ClientHeight leave out the frame, so it is added here. With borders of 3 and
    // a caption of 19, a client area of 300 by 200 becomes -3, -22, 303, 203, hence a window of
    // 306 by 225.
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    brush_.reset(CreateSolidBrush(ColorToRGB(Color)));
    // The window procedure binds the window to this form at WM_NCCREATE.
    if (!CreateWindowExA(ex_style, kFormClass, Caption.c_str(), style, Left, Top, frame.right - frame.left,
                         frame.bottom - frame.top, owner, nullptr, GetModuleHandleA(nullptr), this))
        throw std::runtime_error("cannot create the window " + Caption);
    if (!Icon.empty()) {
        large_icon_ = LoadIconResource(Icon, GetSystemMetrics(SM_CXICON));
        small_icon_ = LoadIconResource(Icon, GetSystemMetrics(SM_CXSMICON));
        SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_.get()));
        SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
    }
}

void TForm::AddControl(TControl* control) { controls_.push_back(control); }

void TForm::CreateWindows() {
    CreateWindowHandle();
    int id = kFirstControlId;
    for (TControl* control : controls_) control->CreateHandle(*this, id++);

    // The dialog manager tabs in window order, so the windows follow the tab order.
    std::vector<TControl*> tab_order;
    for (TControl* control : controls_)
        if (control->TabOrder >= 0) tab_order.push_back(control);
    // Stable, so controls of equal TabOrder keep their creation order. Orders 2, 0, 1 for controls
    // 100, 101, 102 give 101, 102, 100.
    std::stable_sort(tab_order.begin(), tab_order.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    // Each window goes directly behind the one before, the first on top, which leaves controls
    // without a tab order behind them all.
    HWND previous = HWND_TOP;
    for (TControl* control : tab_order) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
}

TControl* TForm::ControlOf(HWND child) const {
    for (TControl* control : controls_)
        if (control->Handle() == child) return control;
    return nullptr;
}

void TForm::Show(int show_command) {
    AddHints();
    ShowWindow(handle_, show_command);
}

// Destroying the main form leads through WM_DESTROY to the quit message; a modal form only sets
// its result, which ends the loop in ShowModal; other forms are hidden and can be shown again.
void TForm::Close() {
    if (this == Application->MainForm()) {
        DestroyWindow(handle_);
    } else if (modal_) {
        ModalResult = mrCancel;
    } else {
        ShowWindow(handle_, SW_HIDE);
    }
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TForm*>(reinterpret_cast<const CREATESTRUCTA*>(lparam)->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no form is bound yet.
    if (!form) return DefWindowProcA(window, message, wparam, lparam);
    // Nothing may unwind through the system's dispatcher.
    LRESULT result = 0;
    Application->Guarded([&] { result = form->HandleMessage(message, wparam, lparam); });
    return result;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    switch (message) {
    case WM_COMMAND:
        if (TControl* control = ControlOf(reinterpret_cast<HWND>(lparam)))
            if (control->Notify(message, wparam, lparam, result)) return result;
        return 0;
    case WM_DRAWITEM:
        if (TControl* control = ControlOf(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->hwndItem))
            if (control->Notify(message, wparam, lparam, result)) return result;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (TControl* control = ControlOf(reinterpret_cast<HWND>(lparam)))
            if (control->Notify(message, wparam, lparam, result)) return result;
        break;
    case WM_SETCURSOR:
        if (TControl* control = ControlOf(reinterpret_cast<HWND>(wparam)))
            if (control->Notify(message, wparam, lparam, result)) return result;
        break;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        // The window class has no background brush, so the form's colour is painted here; TRUE
        // tells the system that the erasing is done.
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush_.get());
        return TRUE;
    }
    case WM_TIMER:
        if (hints_.Timer(wparam)) return 0;
        break;
    case WM_SHOWWINDOW:
        if (!wparam) hints_.Cancel();
        break;
    // The focused child is remembered when the form loses activation and gets the focus back on
    // return, unless the form is minimized. Returning 0 skips the default handling, which would
    // put the focus on the form itself.
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            hints_.Cancel();
            HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus)) saved_focus_ = focus;
        } else if (!HIWORD(wparam)) {
            if (saved_focus_ && IsWindow(saved_focus_)) SetFocus(saved_focus_);
            else FocusFirstControl();
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DESTROY:
        if (this == Application->MainForm()) PostQuitMessage(0);
        break;
    case WM_NCDESTROY: {
        // Kept in a local, since the default procedure still needs the handle after the form has
        // dropped it. Clearing handle_ also stops the destructor from destroying the window again.
        HWND window = handle_;
        for (TControl* control : controls_) control->ForgetHandle();
        handle_ = nullptr;
        hints_.Forget();
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return DefWindowProcA(window, message, wparam, lparam);
    }
    }
    return DefWindowProcA(handle_, message, wparam, lparam);
}
