// The message box of ShowMessage, a form of the layer laid out from its text.
#include "Dialogs.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "Buttons.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

TFont MessageFont() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw std::runtime_error("cannot read the system's message font");
    TFont font;
    font.SetName(metrics.lfMessageFont.lfFaceName);
    font.SetHeight(metrics.lfMessageFont.lfHeight);
    font.SetCharset(metrics.lfMessageFont.lfCharSet);
    font.SetBold(metrics.lfMessageFont.lfWeight >= FW_BOLD);
    return font;
}

// The text and one OK button, laid out from the text in the message font,
// centred on the whole screen, task bar or not. Enter, Esc, Space and the
// close box close it.
class TMessageForm : public TForm {
public:
    explicit TMessageForm(const std::string& text) : TForm(Application) {
        Caption = Application->Title;
        BorderStyle = TFormBorderStyle::bsDialog;
        SystemMenu = true;
        Font = MessageFont();

        const int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
        const int unit = TextHeight(Font), margin = unit;
        SIZE text_size = TextBlockExtent(Font, text, screen_width * 3 / 4);
        SIZE ok_size = TextExtent(Font, "OK");
        const int button_width = std::max<int>(MulDiv(75, unit, 13), ok_size.cx + 2 * unit);
        const int button_height = MulDiv(23, unit, 13);

        auto* label = new TLabel(this);
        label->Font = Font;
        label->Caption = text;
        label->WordWrap = true;
        label->Left = margin;
        label->Top = margin;
        label->Width = text_size.cx;
        label->Height = text_size.cy;
        AddControl(label);

        auto* button = new TButton(this);
        button->Font = Font;
        button->Caption = "OK";
        button->Default = button->Cancel = true;
        button->ModalResult = mrOk;
        button->TabOrder = 0;
        ClientWidth = std::max<int>(text_size.cx, button_width) + 2 * margin;
        button->Left = (ClientWidth - button_width) / 2;
        button->Top = margin + text_size.cy + margin;
        button->Width = button_width;
        button->Height = button_height;
        AddControl(button);
        ClientHeight = button->Top + button_height + margin * 3 / 4;

        CreateWindows();
        RECT frame{};
        GetWindowRect(Handle(), &frame);
        int width = frame.right - frame.left, height = frame.bottom - frame.top;
        SetWindowPos(Handle(), nullptr, (screen_width - width) / 2, (screen_height - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

protected:
    void Publish(TPublisher&) override {}
};

}  // namespace

void ShowMessage(const std::string& text) {
    // The box shows what stands before a zero byte, as a window text would.
    TMessageForm form(text.substr(0, text.find('\0')));
    form.ShowModal();
}
