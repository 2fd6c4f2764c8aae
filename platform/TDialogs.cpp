// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TDialogs.h"

#include "platform/TApplication.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMessageDlgResponder& Responder()
{
    // Built on the first call, so it exists even when another static initialiser asks for it.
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
    // The responder is asked after the default is applied, so buttons given as 0 reach it as mbOK.
    if (Responder())
        return Responder()(text, type, buttons);
    // The box belongs to the window that asks, so it stands centred on it
    // and takes the look, and the enlargement, of that window's dialogs.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(IconFor(type), Application().Title(), text, QMessageBox::NoButton, owner);
    TModalResult fallback = mrNone;
    for (const ButtonMap& map : Buttons) {
        if (buttons & map.Button) {
            box.addButton(map.Standard);
            // Table order decides here: mbNo | mbRetry gives mrNo, and mbYesNoCancel starts as
            // mrYes until the Cancel rule below replaces it.
            if (fallback == mrNone)
                fallback = map.Result;
        }
    }
    if (buttons & mbCancel)
        fallback = mrCancel;
    // Shown first, the box has its final size, so it can stand centred on the
    // window that asks before it waits for the answer.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    if (owner) {
        const QRect area = owner->window()->geometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    const int pressed = box.exec();
    for (const ButtonMap& map : Buttons)
        if (pressed == map.Standard)
            return map.Result;
    return fallback;
}

void ShowMessage(const QString& text) { MessageDlg(text, TMsgDlgType::mtCustom, mbOK); }

TMessageDlgResponder SetMessageDlgResponder(TMessageDlgResponder responder)
{
    // A moved-from std::function holds an unspecified value, so the slot has to be assigned again
    // before MessageDlg next tests it.
    TMessageDlgResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}
