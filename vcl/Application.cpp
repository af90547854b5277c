// The application object: it owns the forms, runs the message loop and shows what escapes a handler.
#include <exception>
#include <string>

#include "Forms.h"

namespace {

TApplication application_instance;

}  // namespace

TApplication* Application = &application_instance;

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
    main_form_->Show(startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL);
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0) ProcessMessage(message);
    if (got < 0) ShowException(("The message loop failed (error " + std::to_string(GetLastError()) + ")").c_str());
}

void TApplication::ProcessMessage(MSG& message) {
    // Every handler runs inside a window procedure, which guards it; keys too
    // reach a button only as its own notification.
    TForm* form = TForm::Of(GetAncestor(message.hwnd, GA_ROOT));
    if (form) {
        form->WatchHints(message);
        if (form->PreTranslate(message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void TApplication::ShowException(const char* message) const noexcept {
    // Takes no memory of its own: it may report that memory has run out.
    MessageBoxA(nullptr, message, Title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
