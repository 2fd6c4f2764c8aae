#include "platform/TDialogs.h"

#include "platform/TApplication.h"

#include <QMessageBox>

namespace {

TMessageDlgResponder& Responder()
{
    static TMessageDlgResponder responder;
    return responder;
}

struct ButtonMap {
    TMsgDlgButtons Button;
    QMessageBox::StandardButton Standard;
    TModalResult Result;
};

constexpr ButtonMap Buttons[] = {
    { mbYes, QMessageBox::Yes, mrYes },
    { mbNo, QMessageBox::No, mrNo },
    { mbOK, QMessageBox::Ok, mrOk },
    { mbCancel, QMessageBox::Cancel, mrCancel },
    { mbAbort, QMessageBox::Abort, mrAbort },
    { mbRetry, QMessageBox::Retry, mrRetry },
    { mbIgnore, QMessageBox::Ignore, mrIgnore },
};

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    if (buttons == 0)
        buttons = mbOK;
    if (Responder())
        return Responder()(text, type, buttons);
    QMessageBox box(IconFor(type), Application().Title(), text);
    TModalResult fallback = mrNone;
    for (const ButtonMap& map : Buttons) {
        if (buttons & map.Button) {
            box.addButton(map.Standard);
            if (fallback == mrNone)
                fallback = map.Result;
        }
    }
    if (buttons & mbCancel)
        fallback = mrCancel;
    const int pressed = box.exec();
    for (const ButtonMap& map : Buttons)
        if (pressed == map.Standard)
            return map.Result;
    return fallback;
}

void ShowMessage(const QString& text) { MessageDlg(text, TMsgDlgType::mtCustom, mbOK); }

TMessageDlgResponder SetMessageDlgResponder(TMessageDlgResponder responder)
{
    TMessageDlgResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}
