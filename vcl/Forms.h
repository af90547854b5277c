// Windows built from a form description, and the application that owns them.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "FormHints.h"
#include "Graphics.h"
#include "Published.h"

class TButton;

enum class TFormBorderStyle { bsSingle, bsDialog };

inline constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

class TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner) : TComponent(AOwner) {}
    ~TForm() override;

    // Once per program, before the first form is created.
    static void RegisterWindowClass();

    HWND Handle() const { return handle_; }
    HBRUSH Brush() const { return brush_.get(); }

    // Design values, read from the description.
    std::string Caption;
    int Left = 0, Top = 0, ClientWidth = 0, ClientHeight = 0;
    TColor Color = clBtnFace;
    TFont Font;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSingle;
    bool SystemMenu = false, MinimizeBox = false, MaximizeBox = false;
    // The icon resource shown in the title bar.
    std::string Icon;
    int ModalResult = mrNone;

    // Builds the window and its controls from the description stored in the
    // resource of that name; the file name is the one its errors name.
    void Load(std::string_view class_name, const std::string& description_file);
    bool LoadProperty(const TPropertyReader& property);

    // Gives Tab, Space, Enter and Esc their meaning in this form; true when
    // the message needs no further dispatch.
    bool PreTranslate(MSG& message);
    // Sees each message of the form's windows before it is dispatched, for the hints.
    void WatchHints(const MSG& message) noexcept { hints_.Watch(message); }
    int ShowModal();
    void Close();
    void Show(int show_command);

    // The form whose window this is, if any.
    static TForm* Of(HWND window);

protected:
    // Makes the members and handlers of the derived form reachable by name.
    virtual void Publish(TPublisher& publisher) = 0;
    // For a form built in code: each control in creation order, then the windows.
    void AddControl(TControl* control);
    void CreateWindows();

private:
    void CreateWindowHandle();
    // Hints are made when the form is first shown, not at start-up.
    void AddHints() { hints_.Add(handle_, controls_); }
    void FocusFirstControl();
    TControl* ControlOf(HWND child) const;
    // The button that Enter or Esc presses, if any.
    TButton* ButtonFor(WPARAM key) const;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    HWND handle_ = nullptr;
    HWND saved_focus_ = nullptr;
    TFormHints hints_;
    bool modal_ = false;
    std::vector<TControl*> controls_;
    TBrushHandle brush_;
    TIconHandle large_icon_, small_icon_;
};

class TApplication : public TComponent {
public:
    TApplication() : TComponent(nullptr) {}

    std::string Title;

    void Initialize();
    // Creates a form of class T into slot from its description; the first one is the main form.
    template <class T>
    void CreateForm(T*& slot);
    // Shows the main form in the start-up show state and runs the message
    // loop until the main form has closed.
    void Run();

    TForm* MainForm() const { return main_form_; }
    // Sends one message through the keyboard rules of the forms to its window.
    void ProcessMessage(MSG& message);
    // A failure that escaped a handler: shown with the title and a stop icon.
    void ShowException(const char* message) const noexcept;
    // Runs a step that may reach a handler: whatever escapes it is shown, and the program goes on.
    template <class Step>
    void Guarded(Step step) const;

private:
    void Register(TForm* form, std::string_view class_name, const std::string& description_file);

    TForm* main_form_ = nullptr;
};

extern TApplication* Application;

template <class Step>
void TApplication::Guarded(Step step) const {
    try {
        step();
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    } catch (...) {
        ShowException("Unknown failure");
    }
}

template <class T>
void TApplication::CreateForm(T*& slot) {
    slot = new T(this);
    Register(slot, T::ClassName, T::DescriptionFile);
}
