/*
 * Creates two edits under one window of this process and sets, paints and checks their texts by
 * direct calls. No message loop runs here: setting a text and updating a window reach the edits'
 * window procedures within the call. Each step is therefore complete when its method returns,
 * which lets a caller read the clock between Set and Paint.
 */
#include "local_fields.h"

#include <stdexcept>

#include "pilot.h"

namespace winbench {
namespace {

// Registration, creation and removal share this name. A second LocalFields alive in the process
// would fail to register it.
const char kWindowClass[] = "WendletBenchFields";

HWND CreateField(HWND parent, int top, HFONT font) {
    // The program's result fields: a single-line edit with a sunken edge,
    // 449 by 21 pixels, in its window's font, without the default limit.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    HWND field = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", style, 106, top, 449, 21, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (!field) throw std::runtime_error("cannot create an edit");
    // FALSE asks for no redraw now; the paint comes later.
    SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Zero asks for the largest limit the edit allows, not for an empty text.
    SendMessageA(field, EM_LIMITTEXT, 0, 0);
    return field;
}

}  // namespace

LocalFields::LocalFields() {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kWindowClass;
    if (!RegisterClassA(&window_class)) throw std::runtime_error("cannot register the window class of the edits");
    // Below the program's window, so that neither covers the other.
    window_ = CreateWindowExA(0, kWindowClass, "Result fields", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 277, 450, 575,
                              150, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) throw std::runtime_error("cannot create the window of the edits");
    // A negative height measures the characters without their internal leading: 11 pixels here.
    font_ = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    if (!font_) throw std::runtime_error("cannot create the font of the edits");
    first_ = CreateField(window_, 48, font_);
    second_ = CreateField(window_, 80, font_);
    // Gets the window's first paint done here rather than during a measurement.
    UpdateWindow(window_);
}

LocalFields::~LocalFields() {
    // The order matters: destroying the window also destroys its edits, which use the font until
    // then, and a class cannot be unregistered while a window of it exists.
    DestroyWindow(window_);
    DeleteObject(font_);
    UnregisterClassA(kWindowClass, GetModuleHandleA(nullptr));
}

void LocalFields::Clear() {
    Set("", "");
    // Leaves no paint of the emptied edits pending when the timed Set begins.
    Paint();
}

void LocalFields::Set(const std::string& first, const std::string& second) {
    // The texts go over as C strings, so a zero byte would end them early, and Check would then
    // find a difference.
    if (!SetWindowTextA(first_, first.c_str()) || !SetWindowTextA(second_, second.c_str()))
        throw std::runtime_error("an edit of this process refused its text");
}

void LocalFields::Paint() {
    // Sends WM_PAINT straight to the edit if it has an update region and returns once that is
    // handled.
    UpdateWindow(first_);
    UpdateWindow(second_);
}

void LocalFields::Check(const std::string& first, const std::string& second) const {
    if (pilot::WindowText(first_) != first || pilot::WindowText(second_) != second)
        throw std::runtime_error("the edits of this process do not hold the texts set");
}

}  // namespace winbench
