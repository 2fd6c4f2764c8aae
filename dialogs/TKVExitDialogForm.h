// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exit question: a borderless picture that asks whether to end the
// program, with OK and Cancel laid over its lower edge. Enter answers OK and
// Esc answers Cancel.

#include "dialogs/TKVDialog.h"

#include <QImage>

class QLabel;
class QPushButton;
class TFormTranslator;

class TKVExitDialogForm : public TKVDialog {
public:
    static constexpr int DesignWidth = 290;
    static constexpr int DesignHeight = 212;

    explicit TKVExitDialogForm(QWidget* parent = nullptr);
    ~TKVExitDialogForm() override;

    // The question picture; the form takes its size (a null image keeps the
    // designed size on a plain background).
    void SetPicture(const QImage& picture);

    QLabel* Image1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void FormShow() override;

private:
    TFormTranslator* m_translator = nullptr;
};
