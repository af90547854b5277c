/*
 * Turns loaded form descriptions into top-level windows and drives them with message loops.
 * Creation runs in a fixed order: the form's own window, then its controls, then their tab order.
 * WindowProc finds the form through the window's user data and hands each message to
 * HandleMessage, which passes control notifications on to the control concerned. Run and the
 * nested loop in ShowModal both go through ProcessMessage, so the keyboard rules are the same in
 * either. The window class must be registered by Initialize before any form is loaded, and handle_
 * is valid only between WM_NCCREATE and WM_NCDESTROY.
 */
#include "Forms.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Buttons.h"
#include "SystemLibrary.h"

namespace {

const char kFormClass[] = "WendletForm";
// Above IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int kFirstControlId = 100;

TApplication application_instance;

// The hint windows' class comes with the common controls, loaded only once a
// window with hints is first shown.
void LoadCommonControls() {
    // The initializer runs on the first call and its result is kept, so a refusal by the library
    // makes every later call throw as well.
    static const bool loaded = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return SystemFunction<decltype(InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx")(&classes);
    }();
    if (!loaded) throw std::runtime_error("cannot load the common controls");
}

// The class name is compared before the user data is read, because a window of another class may
// keep anything in that slot. Null also comes back for a form window that is not yet bound or is
// already destroyed.
TForm* FormOf(HWND window) {
    char class_name[32];
    if (!window || !GetClassNameA(window, class_name, sizeof class_name) || lstrcmpA(class_name, kFormClass) != 0)
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace

TApplication* Application = &application_instance;

// ---- TForm

void TForm::RegisterWindowClass() {
    static const ATOM atom = [] {
        // The zeroed structure leaves the background brush empty, since each form fills its own
        // colour at WM_ERASEBKGND.
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = &TForm::WindowProc;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        window_class.lpszClassName = kFormClass;
        return RegisterClassA(&window_class);
    }();
    if (!atom) throw std::runtime_error("cannot register the form window class");
}

TForm::~TForm() {
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, while the brush and icons
    // still exist. A window that has already gone has left handle_ null, so it is not destroyed
    // twice.
    if (handle_) DestroyWindow(handle_);
}

// A name that matches nothing here is offered to the font, and the font's answer becomes the
// result.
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
        // The set replaces all three flags: one holding just biMinimize leaves SystemMenu and
        // MaximizeBox false.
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
        // An owned dialog stays above the main form, and ShowModal reads this owner back to
        // activate it afterwards. While the first form loads there is no main form yet, so it gets
        // no owner.
        if (Application->MainForm()) owner = Application->MainForm()->Handle();
    } else {
        style |= WS_OVERLAPPED | (MinimizeBox ? WS_MINIMIZEBOX : 0) | (MaximizeBox ? WS_MAXIMIZEBOX : 0);
    }
    // The design size is that of the client area, so the frame is added around it. With borders of
    // 3 pixels, a client width of 300 gives left -3 and right 303, hence a window 306 wide.
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    // The brush is ready before the window exists, as erasing needs it. The colour is resolved
    // here once; a later change of Color does not reach the brush.
    brush_.reset(CreateSolidBrush(ColorToRGB(Color)));
    // The window procedure binds the window to this form at WM_NCCREATE.
    if (!CreateWindowExA(ex_style, kFormClass, Caption.c_str(), style, Left, Top, frame.right - frame.left,
                         frame.bottom - frame.top, owner, nullptr, GetModuleHandleA(nullptr), this))
        throw std::runtime_error("cannot create the window " + Caption);
    if (!Icon.empty()) {
        large_icon_ = LoadIconResource(Icon, GetSystemMetrics(SM_CXICON));
        small_icon_ = LoadIconResource(Icon, GetSystemMetrics(SM_CXSMICON));
        // WM_SETICON does not pass ownership to the window, so the form keeps both icons for as
        // long as the window may draw them.
        SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_.get()));
        SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
    }
}

// The order of these calls decides the control ids and settles ties in the tab order.
void TForm::AddControl(TControl* control) { controls_.push_back(control); }

void TForm::CreateWindows() {
    CreateWindowHandle();
    // Ids follow creation order: the third control gets 102.
    int id = kFirstControlId;
    for (TControl* control : controls_) control->CreateHandle(*this, id++);

    // The dialog manager tabs in window order, so the windows follow the tab order.
    std::vector<TControl*> tab_order;
    for (TControl* control : controls_)
        if (control->TabOrder >= 0) tab_order.push_back(control);
    // The stable sort keeps creation order among equal values. Controls A, B, C and D with
    // TabOrder 2, 0, -1 and 0 give B, D, A; C is left out and ends up behind them.
    std::stable_sort(tab_order.begin(), tab_order.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    // The first window goes to the top and each following one directly beneath its predecessor.
    HWND previous = HWND_TOP;
    for (TControl* control : tab_order) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
}

// The work is done once per form. Without a control that has a hint to show, neither the common
// controls nor a hint window is loaded.
void TForm::AddHints() {
    if (hints_added_) return;
    hints_added_ = true;
    for (TControl* control : controls_) {
        if (!control->ShowHint || control->Hint.empty()) continue;
        if (!tooltip_) {
            LoadCommonControls();
            // Being owned by the form's window, the hint window is destroyed along with it.
            // TTS_NOPREFIX keeps an ampersand in a hint visible.
            tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
            if (!tooltip_) throw std::runtime_error("cannot create the hint window");
            // Times are in milliseconds: a hint appears after half a second of rest and stays for
            // two and a half.
            SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
            SendMessageA(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
        }
        TOOLINFOA tool{};
        // The shorter structure size is used because older common controls reject the full one.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // The tool is identified by its window handle, and the hint window subclasses it to see
        // the mouse itself, so no loop has to relay messages.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(control->Handle());
        tool.lpszText = control->Hint.data();
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Takes the lowest TabOrder that is not negative; on a tie the control added first wins, as in the
// window order.
void TForm::FocusFirstControl() {
    TControl* first = nullptr;
    for (TControl* control : controls_)
        if (control->TabOrder >= 0 && (!first || control->TabOrder < first->TabOrder)) first = control;
    if (first) SetFocus(first->Handle());
}

TControl* TForm::ControlOf(HWND child) const {
    for (TControl* control : controls_)
        if (control->Handle() == child) return control;
    return nullptr;
}

// Focus counts for Enter alone: with the focus on a Cancel button, Enter presses that one and not
// the default. Otherwise the first button in creation order with the matching flag is taken.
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
        // Enter presses the focused or the default button, Esc the cancel
        // button; without one, neither key does anything.
        if (message.message == WM_KEYDOWN)
            if (TButton* button = ButtonFor(message.wParam)) button->Press();
        // Character and key-up messages are consumed too, so the focused control sees nothing of
        // either key.
        return true;
    }
    // IsDialogMessageA dispatches what it handles, so a true result means the message must not be
    // dispatched again.
    return IsDialogMessageA(handle_, &message);
}

void TForm::Show(int show_command) {
    AddHints();
    ShowWindow(handle_, show_command);
}

namespace {

struct DisabledWindows {
    HWND modal;
    std::vector<HWND> windows;
};

// Only windows that were visible and enabled are recorded. With nested modal forms, the inner one
// thus leaves disabled what the outer one had disabled.
BOOL CALLBACK DisableOtherWindow(HWND window, LPARAM context) {
    auto* disabled = reinterpret_cast<DisabledWindows*>(context);
    if (window != disabled->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

// Runs a nested loop until a handler or Close sets ModalResult. The window is hidden at the end,
// not destroyed, so the form can be shown again.
int TForm::ShowModal() {
    // What can fail comes before any window is disabled.
    AddHints();
    HWND owner = GetWindow(handle_, GW_OWNER);
    // Every other window of the program takes no input meanwhile.
    DisabledWindows disabled{handle_, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableOtherWindow, reinterpret_cast<LPARAM>(&disabled));
    // A result left from an earlier showing would end the loop at once.
    ModalResult = mrNone;
    modal_ = true;
    ShowWindow(handle_, SW_SHOW);
    FocusFirstControl();
    MSG message;
    while (ModalResult == mrNone) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT, which is then gone from the queue and has to be
        // posted again with its exit code, and -1 for a failure, which ends the program's loops
        // with code 1.
        if (got <= 0) {
            // The application is ending: leave the quit for the outer loop.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            ModalResult = mrCancel;
            break;
        }
        Application->ProcessMessage(message);
    }
    modal_ = false;
    // The other windows come back first, so that hiding this one activates its owner.
    for (HWND window : disabled.windows) EnableWindow(window, TRUE);
    ShowWindow(handle_, SW_HIDE);
    if (owner) SetActiveWindow(owner);
    return ModalResult;
}

// Destroying the main form leads through WM_DESTROY to the end of the program. A modal form just
// gets its result, and ShowModal does the hiding; any other form keeps its window and contents
// while hidden.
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
        // The handle is stored here, not from the result of CreateWindowExA, because messages sent
        // during creation already need it.
        created->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) return DefWindowProcA(window, message, wparam, lparam);
    // Nothing may unwind through the system's dispatcher.
    LRESULT result = 0;
    Application->Guarded([&] { result = form->HandleMessage(message, wparam, lparam); });
    return result;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Each message names its control in its own place: lparam for commands and colours, the
    // structure for WM_DRAWITEM, wparam for WM_SETCURSOR. A control that returns true has supplied
    // the result; breaking out leaves the message to the system's default.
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
        FillRect(reinterpret_cast<HDC>(wparam), &client, brush_.get());
        return TRUE;
    }
    // The focus is remembered on deactivation and restored on activation, or given to the first
    // control if none was saved or its window has gone. The high word is nonzero for a minimized
    // window, which gets no focus.
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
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
    // This is the last message of the window, so all stored handles are dropped here. The handle
    // is copied first, as the default procedure still needs it after handle_ is cleared.
    case WM_NCDESTROY: {
        HWND window = handle_;
        for (TControl* control : controls_) control->ForgetHandle();
        handle_ = tooltip_ = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return DefWindowProcA(window, message, wparam, lparam);
    }
    }
    return DefWindowProcA(handle_, message, wparam, lparam);
}

// ---- TApplication

void TApplication::Initialize() { TForm::RegisterWindowClass(); }

void TApplication::Register(TForm* form, std::string_view class_name, const std::string& description_file) {
    try {
        form->Load(class_name, description_file);
    } catch (const std::exception& failure) {
        // A program whose window cannot be built cannot go on.
        ShowException(failure.what());
        ExitProcess(1);
    }
    if (!main_form_) main_form_ = form;
}

void TApplication::Run() {
    if (!main_form_) return;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    // The show state in the start-up data is valid only when its flag is set, as for a shortcut
    // that starts the program minimized.
    main_form_->Show(startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL);
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0) ProcessMessage(message);
    if (got < 0) ShowException("The message loop failed (error " + std::to_string(GetLastError()) + ")");
}

void TApplication::ProcessMessage(MSG& message) {
    // A key that presses a button runs its handler here, outside any window procedure.
    bool handled = true;
    // The flag starts as true so that a message whose handler threw counts as handled and is not
    // dispatched a second time.
    Guarded([&] {
        // The message may be addressed to a control, so its top-level window is looked up; a
        // message without a window finds no form and is dispatched normally.
        TForm* form = FormOf(GetAncestor(message.hwnd, GA_ROOT));
        handled = form && form->PreTranslate(message);
    });
    if (handled) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// Without an owner window, MB_TASKMODAL is what blocks the program's other windows while the box
// is open.
void TApplication::ShowException(const std::string& message) const {
    MessageBoxA(nullptr, message.c_str(), Title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
