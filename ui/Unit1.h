// The main window: the input, its encoded and decoded forms, and three buttons.
#pragma once

#include "Buttons.h"
#include "Forms.h"
#include "NMURL.h"
#include "StdCtrls.h"

// The component pointers start null and are registered by name in Publish, as are the handlers. A
// new component or handler therefore needs a declaration here and a matching line there.
class TfrmMain : public TForm {
public:
    static constexpr std::string_view ClassName = "TfrmMain";
    static constexpr const char* DescriptionFile = "main.form";

    using TForm::TForm;

    TNMURL* NMURL1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TBitBtn* BtnExit = nullptr;
    TBitBtn* btnAbout = nullptr;
    TBitBtn* btnRun = nullptr;

    void btnRunClick(TObject* Sender);
    // Only ErrMsg reaches the user; Sender and Operation are ignored.
    void NMURL1Error(TObject* Sender, const Text& Operation, const Text& ErrMsg);
    void btnAboutClick(TObject* Sender);
    void BtnExitClick(TObject* Sender);

protected:
    void Publish(TPublisher& publisher) override;
};

extern TfrmMain* frmMain;
