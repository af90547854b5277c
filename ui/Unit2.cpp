/*
 * Connects the About box's components and events, and publishes the contact texts it shows. The
 * link handlers build their addresses from the same constants as those texts, so a change in
 * Contact.h reaches both, and each link is opened through Open.
 */
#include "Unit2.h"

#include <string>

#include "Contact.h"
#include "Shell.h"

TfrmAbout* frmAbout = nullptr;

void TfrmAbout::Publish(TPublisher& publisher) {
    publisher.Publish("Label1", Label1);
    publisher.Publish("Label2", Label2);
    publisher.Publish("Label3", Label3);
    publisher.Publish("Label4", Label4);
    publisher.Publish("Label5", Label5);
    publisher.Publish("Label6", Label6);
    publisher.Publish("Image1", Image1);
    publisher.Publish("btnOK", btnOK);
    publisher.Publish<&TfrmAbout::Label3Click>("Label3Click", this);
    publisher.Publish<&TfrmAbout::Label4Click>("Label4Click", this);
    publisher.Publish<&TfrmAbout::Label6Click>("Label6Click", this);
    publisher.Publish<&TfrmAbout::btnOKClick>("btnOKClick", this);
    publisher.Publish("ContactEmail", contact::Email);
    // Kept in a member so that the text outlives this call; a local string would be gone once
    // Publish returns.
    messaging_caption_ = "QQ:" + std::string(contact::MessagingAccount);
    publisher.Publish("ContactMessaging", messaging_caption_);
    publisher.Publish("ContactWebSite", contact::WebSite);
}

void TfrmAbout::Label3Click(TObject*) {
    // The subject is inserted without percent-encoding, so it must not hold characters such as "&"
    // that have a meaning in a mailto address.
    Open("mailto:" + std::string(contact::Email) + "?Subject=" + std::string(contact::MailSubject));
}

void TfrmAbout::Label4Click(TObject*) {
    Open("http://" + std::string(contact::MessagingProfileHost) + "/cgi-bin/friend/user_show_info?ln=" +
         std::string(contact::MessagingAccount));
}

void TfrmAbout::Label6Click(TObject*) { Open(std::string(contact::WebSite)); }

void TfrmAbout::btnOKClick(TObject*) { Close(); }

// The null verb asks the shell for the default action on the address.
void TfrmAbout::Open(const std::string& address) {
    // What the shell makes of the address is its own affair.
    shell::ShellExecuteA(Handle(), nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
