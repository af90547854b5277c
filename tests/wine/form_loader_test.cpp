// The loader binds a description to a form's members and handlers by name,
// and refuses a name it cannot bind with the file, the line and the name.
#include <gtest/gtest.h>

#include <memory>

#include "FormDescription.h"
#include "Forms.h"
#include "NMURLPublished.h"
#include "StdCtrls.h"

namespace {

// A form with one member of each kind the descriptions name, and two handlers of different
// signatures, so that a handler can exist and still not fit an event.
class TTestForm : public TForm {
public:
    static constexpr std::string_view ClassName = "TTestForm";
    using TForm::TForm;

    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TNMURL* NMURL1 = nullptr;
    // Counts calls, so the test sees that one click reaches the handler exactly once.
    int clicks = 0;
    Text error;

    void Clicked(TObject*) { ++clicks; }
    void Failed(TObject*, const Text&, const Text& ErrMsg) { error = ErrMsg; }

protected:
    // Gives the loader the names it may bind; a name left out here is refused as unknown even if
    // the class has such a member.
    void Publish(TPublisher& publisher) override {
        publisher.Publish("Label1", Label1);
        publisher.Publish("Edit1", Edit1);
        publisher.Publish("NMURL1", NMURL1);
        publisher.Publish<&TTestForm::Clicked>("Clicked", this);
        publisher.Publish<&TTestForm::Failed>("Failed", this);
    }
};

class FormLoader : public ::testing::Test {
protected:
    void SetUp() override { Application->Initialize(); }
};

TEST_F(FormLoader, BindsMembersPropertiesAndHandlersByName) {
    auto form = std::make_unique<TTestForm>(nullptr);
    // The members are null until this call fills them in, hence the assertions before they are
    // used.
    form->Load(TTestForm::ClassName, "good.form");
    ASSERT_NE(form->Label1, nullptr);
    ASSERT_NE(form->Edit1, nullptr);
    ASSERT_NE(form->NMURL1, nullptr);
    EXPECT_EQ(form->Caption, "Loader");
    char caption[16] = {};
    GetWindowTextA(form->Label1->Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(GetParent(form->Edit1->Handle()), form->Handle());
    // A static control reports a click to its parent as WM_COMMAND with its id and STN_CLICKED;
    // sending that directly needs no mouse and returns once it is handled.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form->Label1->Handle()), STN_CLICKED),
                 reinterpret_cast<LPARAM>(form->Label1->Handle()));
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(form->NMURL1->InputString(), "%zz");
    // The digits after the percent sign are not hexadecimal, so the text comes back unchanged. The
    // error is read only after this call.
    EXPECT_EQ(form->NMURL1->DecodedString(), "%zz");
    EXPECT_EQ(form->error, "'$zz' is not a valid integer value");
}

TEST_F(FormLoader, NamesTheFileLineAndNameOfWhatItCannotBind) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"unknown_class.form", "unknown_class.form:3: unknown class 'TButton'"},
        {"unknown_member.form", "unknown_member.form:2: unknown member 'Label9' of TTestForm"},
        {"unknown_property.form", "unknown_property.form:3: unknown property 'Captoin' of TLabel"},
        {"unknown_form_property.form", "unknown_form_property.form:2: unknown property 'Colour' of TTestForm"},
        {"unknown_handler.form", "unknown_handler.form:3: unknown handler 'Nope'"},
        {"wrong_handler.form", "wrong_handler.form:3: handler 'Failed' does not fit OnClick"},
        {"wrong_class.form", "wrong_class.form:2: member 'Label1' is a TLabel, not a TEdit"},
        {"wrong_root.form", "wrong_root.form:1: the description is of TfrmOther, not of TTestForm"},
        {"wrong_kind.form", "wrong_kind.form:3: 'Left' must be an integer, not a string"},
    };
    for (const auto& c : cases) {
        // A new form for each file, so nothing bound before one refusal carries over to the next.
        auto form = std::make_unique<TTestForm>(nullptr);
        try {
            form->Load(TTestForm::ClassName, c.file);
            // Reached only if Load returns without throwing.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const wendlet::FormError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
