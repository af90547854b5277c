/*
 * Connects the main window's components and events. Publish registers each field and handler under
 * its name, and the handlers pass the input through NMURL1, show its error messages, open the
 * About box or close the window.
 */
#include "Unit1.h"

#include "Dialogs.h"
#include "NMURLPublished.h"
#include "Unit2.h"

TfrmMain* frmMain = nullptr;

void TfrmMain::Publish(TPublisher& publisher) {
    publisher.Publish("NMURL1", NMURL1);
    publisher.Publish("Label1", Label1);
    publisher.Publish("Label2", Label2);
    publisher.Publish("Label3", Label3);
    publisher.Publish("Edit1", Edit1);
    publisher.Publish("Edit2", Edit2);
    publisher.Publish("Edit3", Edit3);
    publisher.Publish("BtnExit", BtnExit);
    publisher.Publish("btnAbout", btnAbout);
    publisher.Publish("btnRun", btnRun);
    publisher.Publish<&TfrmMain::btnRunClick>("btnRunClick", this);
    publisher.Publish<&TfrmMain::NMURL1Error>("NMURL1Error", this);
    publisher.Publish<&TfrmMain::btnAboutClick>("btnAboutClick", this);
    publisher.Publish<&TfrmMain::BtnExitClick>("BtnExitClick", this);
}

void TfrmMain::btnRunClick(TObject*) {
    // Both strings below are derived from this input, so it has to be set first.
    NMURL1->SetInputString(Edit1->Text());
    // Encoding is shown before decoding starts, so a decoding failure's
    // message appears while Edit3 still holds its previous text.
    Edit2->SetText(NMURL1->EncodedString());
    Edit3->SetText(NMURL1->DecodedString());
}

void TfrmMain::NMURL1Error(TObject*, const Text&, const Text& ErrMsg) { ShowMessage(ErrMsg); }

// WinMain asks for both forms before it starts the message loop, so frmAbout is set up before a
// click can arrive.
void TfrmMain::btnAboutClick(TObject*) { frmAbout->ShowModal(); }

void TfrmMain::BtnExitClick(TObject*) { Close(); }
