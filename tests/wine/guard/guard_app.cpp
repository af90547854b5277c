// A program of the layer whose handlers fail on purpose, for the tests of
// the guard around every way a handler is reached: a form with a failing
// button, a counting one that shows the program goes on, and a modal form
// with the same two buttons. One more button shows a message that holds a
// zero byte, which the program's own input cannot hold.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "Buttons.h"
#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

// The buttons and the count that both forms have.
template <class Form>
void PublishFailingAndCounting(Form* form, TPublisher& publisher) {
    publisher.Publish("btnThrow", form->btnThrow);
    publisher.Publish("btnCount", form->btnCount);
    publisher.Publish("Edit1", form->Edit1);
    publisher.template Publish<&Form::ThrowClick>("ThrowClick", form);
    publisher.template Publish<&Form::CountClick>("CountClick", form);
}

class TFailingForm : public TForm {
public:
    using TForm::TForm;

    TBitBtn* btnThrow = nullptr;
    TBitBtn* btnCount = nullptr;
    TEdit* Edit1 = nullptr;

    void ThrowClick(TObject*) { throw std::runtime_error("handler failed in " + Caption); }
    void CountClick(TObject*) { Edit1->SetText(std::to_string(++count_)); }

private:
    int count_ = 0;
};

class TGuardModalForm : public TFailingForm {
public:
    static constexpr std::string_view ClassName = "TGuardModalForm";
    static constexpr const char* DescriptionFile = "guard_modal.form";
    using TFailingForm::TFailingForm;

protected:
    void Publish(TPublisher& publisher) override { PublishFailingAndCounting(static_cast<TFailingForm*>(this), publisher); }
};

TGuardModalForm* frmGuardModal = nullptr;

class TGuardForm : public TFailingForm {
public:
    static constexpr std::string_view ClassName = "TGuardForm";
    static constexpr const char* DescriptionFile = "guard.form";
    using TFailingForm::TFailingForm;

    TBitBtn* btnModal = nullptr;
    TBitBtn* btnMessage = nullptr;

    void ModalClick(TObject*) { frmGuardModal->ShowModal(); }
    void MessageClick(TObject*) { ShowMessage(std::string("shown\0hidden", 12)); }

protected:
    void Publish(TPublisher& publisher) override {
        PublishFailingAndCounting(static_cast<TFailingForm*>(this), publisher);
        publisher.Publish("btnModal", btnModal);
        publisher.Publish<&TGuardForm::ModalClick>("ModalClick", this);
        publisher.Publish("btnMessage", btnMessage);
        publisher.Publish<&TGuardForm::MessageClick>("MessageClick", this);
    }
};

TGuardForm* frmGuard = nullptr;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application->Initialize();
    Application->Title = "Wendlet v1.0";
    Application->CreateForm(frmGuard);
    Application->CreateForm(frmGuardModal);
    Application->Run();
    return 0;
}
