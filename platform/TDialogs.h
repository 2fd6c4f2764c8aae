// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Message boxes: information, warning, error and confirmation with a choice
// of buttons, answering with the modal result of the button pressed. Tests
// and headless runs install a responder that answers instead of a box.

#include "platform/TForm.h"

#include <QString>
#include <functional>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TMsgDlgButtons = uint32_t;
constexpr TMsgDlgButtons mbYes = 0x01;
constexpr TMsgDlgButtons mbNo = 0x02;
constexpr TMsgDlgButtons mbOK = 0x04;
constexpr TMsgDlgButtons mbCancel = 0x08;
constexpr TMsgDlgButtons mbAbort = 0x10;
constexpr TMsgDlgButtons mbRetry = 0x20;
constexpr TMsgDlgButtons mbIgnore = 0x40;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

using TMessageDlgResponder = std::function<TModalResult(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)>;

// Shows the box and returns the button's modal result (mrCancel when the box
// is closed without a button and Cancel is offered, else the first button's).
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const QString& text);
// Installs (or, with an empty function, removes) the responder; returns the previous one.
TMessageDlgResponder SetMessageDlgResponder(TMessageDlgResponder responder);
