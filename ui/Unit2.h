// The About box: name and version, author, three contact links, copyright.
#pragma once

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TfrmAbout : public TForm {
public:
    static constexpr std::string_view ClassName = "TfrmAbout";
    static constexpr const char* DescriptionFile = "about.form";

    using TForm::TForm;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TImage* Image1 = nullptr;
    TBitBtn* btnOK = nullptr;

    void Label3Click(TObject* Sender);
    void Label4Click(TObject* Sender);
    void Label6Click(TObject* Sender);
    void btnOKClick(TObject* Sender);

protected:
    void Publish(TPublisher& publisher) override;

private:
    void Open(const std::string& address);

    // Label4's caption, made from the account number that its link opens.
    std::string messaging_caption_;
};

extern TfrmAbout* frmAbout;
